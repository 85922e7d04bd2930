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

#include "formats/listing/listing_layout.hpp"
#include "formats/listing/listing_reader.hpp"
#include "formats/listing/packed_listing.hpp"
#include "formats/listing/program_text.hpp"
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

// The model: the first line is a remark, or there is none; if it says "packed screen W x H" in
// any letter case, W x H is the coding's size. The DATA lines that follow it, ten
// apart, each hold a quoted string of symbols, a symbol its code minus '#'. The first string
// starts with the columns and rows. Each plane (the characters, then the attributes) starts a
// string with its table: a count, then that many bytes, none twice, all in that string. Then
// cell after cell a head H: below 28 the table's entry H; 28 to 47 H - 26 entries, a symbol
// each; 48 and C, 22 + C entries; 49 to 56 H - 48 bytes; 57 and C, 9 + C bytes; 58 to 73 the
// cell before, H - 57 times; 74 and C, 17 + C times; 75 to 90 the cell above, H - 74 times; 91
// and C, 17 + C times. A byte is two hex digits, in either case. A token lies in one string,
// and the string that holds a plane's last cell ends with it.
std::optional<Screen> modelScreen(const std::string& program, int first) {
  const std::optional<std::string> remark = lineNumbered(program, first);
  std::string symbols;  // the string being read
  std::size_t at = 0;
  std::size_t lineCount = 0;
  const auto nextString = [&]() {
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
    symbols = rest.substr(1, close - 1);
    at = 0;
    return std::all_of(symbols.begin(), symbols.end(),
                       [](char symbol) { return symbol >= '#' && symbol <= '~'; });
  };
  // The value of the next symbol of this string, or -1 at its end.
  const auto next = [&]() { return at < symbols.size() ? symbols[at++] - '#' : -1; };
  const auto hexDigit = [](int value) {
    const char digit = static_cast<char>(value + '#');
    const std::size_t found = std::string("0123456789ABCDEF").find(upper({digit}));
    return value < 0 || found == std::string::npos ? -1 : static_cast<int>(found);
  };
  const auto byte = [&]() {
    const int high = hexDigit(next());
    const int low = hexDigit(next());
    return high < 0 || low < 0 ? -1 : high * 16 + low;
  };
  if (!nextString()) {
    return std::nullopt;
  }
  const int columns = next();
  const int rows = next();
  if (columns < 0 || rows < 0 ||
      !isTextScreen(ScreenSize{static_cast<std::uint32_t>(columns), static_cast<std::uint32_t>(rows)})) {
    return std::nullopt;
  }
  Screen screen = Screen::blank(ScreenSize{static_cast<std::uint32_t>(columns),
                                           static_cast<std::uint32_t>(rows)});
  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  for (std::size_t plane = 0; plane < 2; ++plane) {
    if (plane == 1 && !nextString()) {
      return std::nullopt;
    }
    const int count = next();
    std::vector<int> table;
    for (int entry = 0; entry < count; ++entry) {
      const int value = byte();
      if (value < 0 || std::find(table.begin(), table.end(), value) != table.end()) {
        return std::nullopt;
      }
      table.push_back(value);
    }
    if (count < 0) {
      return std::nullopt;
    }
    const auto cellOf = [&](std::size_t place) -> std::uint8_t& { return screen.cells[2 * place + plane]; };
    std::size_t cell = 0;
    while (cell < cells) {
      while (at == symbols.size()) {
        if (!nextString()) {
          return std::nullopt;
        }
      }
      const int head = next();
      // The token's kind, its fewest cells and its long head's value.
      int kind = 0;
      std::size_t times = 1;
      if (head >= 28) {
        const int firsts[] = {28, 49, 58, 75};
        const std::size_t fewest[] = {2, 1, 1, 1};
        const int longs[] = {48, 57, 74, 91};
        kind = head < 49 ? 1 : head < 58 ? 2 : head < 75 ? 3 : 4;
        times = fewest[kind - 1] + static_cast<std::size_t>(head - firsts[kind - 1]);
        if (head == longs[kind - 1]) {
          const int more = next();
          if (more < 0) {
            return std::nullopt;
          }
          times += static_cast<std::size_t>(more);
        }
      }
      if (cell + times > cells) {
        return std::nullopt;
      }
      const std::size_t back = kind == 3 ? 1 : static_cast<std::size_t>(columns);
      if (kind >= 3 && cell < back) {
        return std::nullopt;
      }
      for (std::size_t n = 0; n < times; ++n, ++cell) {
        int value = 0;
        if (kind <= 1) {
          const int entry = kind == 0 ? head : next();
          if (entry < 0 || entry >= static_cast<int>(table.size())) {
            return std::nullopt;
          }
          value = table[static_cast<std::size_t>(entry)];
        } else if (kind == 2) {
          value = byte();
          if (value < 0) {
            return std::nullopt;
          }
        } else {
          value = cellOf(cell - back);
        }
        cellOf(cell) = static_cast<std::uint8_t>(value);
      }
    }
    if (at != symbols.size()) {
      return std::nullopt;
    }
  }
  if (!remark) {
    return screen;
  }
  const std::string said = trimmedFront(*remark);
  if (upper(said.substr(0, 3)) != "REM" && said.substr(0, 1) != "'") {
    return std::nullopt;
  }
  for (const ScreenSize other : kTextScreens) {
    const std::string named =
        "REM PACKED SCREEN " + std::to_string(other.columns) + " X " + std::to_string(other.rows);
    if (upper(said) == named && other != screen.size) {
      return std::nullopt;
    }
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
      // As cellconv and cellunpack tell a packed listing from a hex one.
      ListingParser hex(kFirstLineNumber);
      NumberedLines<ListingParser> lines(kFirstLineNumber, kFirstLineNumber + kListingSpan);
      lines.feed(program, hex);
      lines.finish(hex);
      require(hex.packed(), "an accepted listing is taken for a packed one");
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
