// libFuzzer target for the packed listing: whatever the bytes, the reader never crashes; what it
// accepts is what a plain second reading of the coding finds in the text, and written packed
// again it reads back as the same screen. The same bytes also make a screen of one of the text
// sizes, whose packed listing is printable, short-lined and reads back equal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/listing_layout.hpp"
#include "formats/packed_listing.hpp"
#include "formats/program_text.hpp"
#include "memory_stream.hpp"
#include "require.hpp"
#include "screen_model.hpp"

namespace {

std::string upper(std::string text) {
  for (char& c : text) {
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  return text;
}

std::string trimmedFront(const std::string& text) {
  return text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
}

// The text after the number of the last line numbered `number` (blanks before the number
// allowed, and leading zeros), if there is one: BASIC keeps the last copy of a line.
std::optional<std::string> lineNumbered(const std::string& program, long number) {
  std::optional<std::string> found;
  std::size_t start = 0;
  while (start < program.size()) {
    std::size_t end = program.find('\n', start);
    end = end == std::string::npos ? program.size() : end;
    const std::string line = trimmedFront(program.substr(start, end - start));
    start = end + 1;
    const std::size_t digits = std::min(line.find_first_not_of("0123456789"), line.size());
    const std::string significant = line.substr(0, digits).substr(
        std::min(line.substr(0, digits).find_first_not_of('0'), digits));
    if (digits > 0 && significant.size() <= 6 &&
        (significant.empty() ? 0 : std::stol(significant)) == number) {
      found = line.substr(digits);
    }
  }
  return found;
}

// The model: the remark line says "packed screen W x H"; the DATA lines that follow it, ten
// apart, hold quoted strings whose symbols, joined, are the coding. Each symbol is its code
// minus '#'. The first two are the columns and rows; then each plane in turn: a byte, the count
// of its table less one, that many more bytes, the table; then cell after cell a head H: below
// 60 the table's entry H; 60 to 62 the entry 60 + 92 (H - 60) + the next symbol; 63 to 77 the
// cell before, H - 62 times; 78 to 91 the cell above, H - 77 times. Every byte is two hex digits.
std::optional<Screen> modelScreen(const std::string& program, int first) {
  const std::optional<std::string> remark = lineNumbered(program, first);
  if (!remark) {
    return std::nullopt;
  }
  std::string symbols;
  std::size_t lineCount = 0;
  const auto moreSymbols = [&]() {
    const std::optional<std::string> line =
        lineNumbered(program, first + 10 * static_cast<long>(++lineCount));
    if (!line) {
      return false;
    }
    const std::string text = trimmedFront(*line);
    if (upper(text.substr(0, 4)) != "DATA") {
      return false;
    }
    const std::string rest = trimmedFront(text.substr(4));
    const std::size_t close = rest.find('"', 1);
    if (rest.empty() || rest[0] != '"' || close == std::string::npos) {
      return false;
    }
    symbols += rest.substr(1, close - 1);
    return true;
  };
  std::size_t at = 0;
  // The value of the symbol at `at`, reading more lines as needed.
  const auto next = [&]() -> int {
    while (at >= symbols.size()) {
      if (!moreSymbols()) {
        return -1;
      }
    }
    const char symbol = symbols[at++];
    return symbol >= '#' && symbol <= '~' ? symbol - '#' : -1;
  };
  bool wrong = false;
  const auto byte = [&]() {
    const std::string hex = "0123456789ABCDEF";
    const int high = next();
    const int low = next();
    const std::size_t highValue = high < 0 ? hex.npos : hex.find(upper({static_cast<char>(high + '#')}));
    const std::size_t lowValue = low < 0 ? hex.npos : hex.find(upper({static_cast<char>(low + '#')}));
    wrong = wrong || highValue == hex.npos || lowValue == hex.npos;
    return static_cast<int>(highValue * 16 + lowValue);
  };
  const int columns = next();
  const int rows = next();
  if (columns < 0 || rows < 0) {
    return std::nullopt;
  }
  if (!isTextScreen(ScreenSize{static_cast<std::uint32_t>(columns), static_cast<std::uint32_t>(rows)})) {
    return std::nullopt;
  }
  Screen screen = Screen::blank(ScreenSize{static_cast<std::uint32_t>(columns),
                                           static_cast<std::uint32_t>(rows)});
  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  for (std::size_t plane = 0; plane < 2; ++plane) {
    const int count = byte() + 1;
    std::vector<int> table;
    for (int entry = 0; entry < count && !wrong; ++entry) {
      table.push_back(byte());
    }
    std::size_t cell = 0;
    const auto cellOf = [&](std::size_t place) -> std::uint8_t& { return screen.cells[2 * place + plane]; };
    while (cell < cells) {
      const int head = next();
      if (head < 0 || wrong) {
        return std::nullopt;
      }
      if (head < 63) {
        const int entry = head < 60 ? head : 60 + 92 * (head - 60) + next();
        if (entry < head || entry >= static_cast<int>(table.size())) {
          return std::nullopt;
        }
        cellOf(cell++) = static_cast<std::uint8_t>(table[static_cast<std::size_t>(entry)]);
        continue;
      }
      const std::size_t back = head < 78 ? 1 : static_cast<std::size_t>(columns);
      const std::size_t times = static_cast<std::size_t>(head < 78 ? head - 62 : head - 77);
      if (cell < back || cell + times > cells) {
        return std::nullopt;
      }
      for (std::size_t n = 0; n < times; ++n, ++cell) {
        cellOf(cell) = cellOf(cell - back);
      }
    }
  }
  const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
  const std::string said = trimmedFront(*remark);
  if (wrong || upper(said.substr(0, 3)) != "REM" ||
      said.substr(std::min<std::size_t>(3, said.size())) != " packed screen " + size) {
    return std::nullopt;
  }
  return screen;
}

bool printableLines(const std::string& listing) {
  std::size_t start = 0;
  while (start < listing.size()) {
    const std::size_t end = listing.find("\r\n", start);
    if (end == std::string::npos || end - start > 255) {
      return false;
    }
    for (std::size_t at = start; at < end; ++at) {
      if (listing[at] < ' ' || listing[at] > '~') {
        return false;
      }
    }
    start = end + 2;
  }
  return true;
}

// Writes `screen` packed from `first`, checks its lines, and reads it back.
void requirePackedRoundTrip(const Screen& screen, int first) {
  std::string listing;
  std::string problem;
  if (!writePackedListing(screen, first, &listing, &problem)) {
    require(!problem.empty(), "a refusal says why");
    return;  // the listing would end past BASIC's last line
  }
  require(printableLines(listing), "the listing's lines are printable, CR LF, at most 255");
  std::string program = listing;
  std::erase(program, '\r');
  Screen back;
  require(readPackedListing(program, first, &back, &problem), "the packed listing reads");
  require(sameScreen(back, screen), "the packed listing reads back as the same screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The bytes as a program: read as cellconv reads it, then the packed listing from its line.
  std::string program;
  std::string problem;
  if (readFromMemory(bytes, [&program, &problem](std::FILE* input) {
        return readProgramText(
            input, [&program](std::string_view piece) { program += piece; }, &problem);
      })) {
    Screen screen;
    if (readPackedListing(program, kFirstLineNumber, &screen, &problem)) {
      const std::optional<Screen> model = modelScreen(program, kFirstLineNumber);
      require(model && sameScreen(*model, screen), "an accepted listing says what was read");
      require(isPackedRemark(*lineNumbered(program, kFirstLineNumber)),
              "an accepted listing is detected");
      requirePackedRoundTrip(screen, kFirstLineNumber);
    } else {
      require(problem.rfind("line ", 0) == 0, "a refusal names the line");
    }
  }

  // The bytes as a screen: its text size from the first byte, its first line number from the
  // next two, then its bytes (character and attribute, cell after cell) in order, the last one
  // repeated to the end.
  if (size >= 3) {
    const ScreenSize text = kTextScreens[data[0] % kTextScreens.size()];
    const int first = (data[1] << 8 | data[2]) % (kLargestLineNumber + 1);
    Screen screen = Screen::blank(text);
    for (std::size_t at = 0; at < screen.cells.size(); ++at) {
      screen.cells[at] = data[std::min(at + 3, size - 1)];
    }
    requirePackedRoundTrip(screen, first);
  }
  return 0;
}
