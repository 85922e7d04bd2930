// libFuzzer target for the listing reader: arbitrary bytes, and listings the fuzzer mutates,
// never crash it; whatever it accepts reproduces what the text says, and its values pack back
// into the same screen and the same listing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cell_image.hpp"
#include "formats/values/cell_value_reader.hpp"
#include "formats/values/cell_value_writer.hpp"
#include "formats/listing/data_listing_writer.hpp"
#include "formats/listing/listing_reader.hpp"
#include "formats/values/values_format.hpp"
#include "memory_stream.hpp"
#include "require.hpp"

namespace {

// The screens a listing may hold, with the number of DATA lines of each plane.
struct ModelSize {
  ScreenSize size;
  int dataLines;
};
constexpr ModelSize kModelSizes[] = {{{40, 25}, 125}, {{80, 25}, 250}, {{80, 43}, 430},
                                     {{80, 50}, 500}};

int hexValue(char c) {
  const std::string digits = "0123456789abcdef";
  const auto at = digits.find(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// A numbered line of the text: its number and what follows it.
struct NumberedLine {
  int number;
  std::string text;
};

// The lines of the text as modelText() gives it that start, after blanks, with a number of five
// significant digits (every line of a listing from 30000 has one).
std::vector<NumberedLine> numberedLines(const std::string& bytes) {
  const std::string text = modelText(bytes).text;
  std::vector<NumberedLine> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t numberStart = line.find_first_not_of(" \t");
    if (numberStart == std::string::npos || line[numberStart] < '0' || line[numberStart] > '9') {
      continue;
    }
    const std::size_t numberEnd =
        std::min(line.find_first_not_of("0123456789", numberStart), line.size());
    const std::string digits = line.substr(numberStart, numberEnd - numberStart);
    const std::string significant =
        digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (significant.size() == 5) {
      lines.push_back({std::stoi(significant), line.substr(numberEnd)});
    }
  }
  return lines;
}

bool isRemark(std::string text) {
  text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  return text.rfind('\'', 0) == 0 || text.rfind("REM", 0) == 0;
}

// The model: a deliberately plain second reading of an accepted text. The size is that of the
// first screen whose attribute remark line (30000 + 10 x (DATA lines + 1)) holds a remark, or
// without any such remark, of the first screen without a line there at all; then
// for each line that is one of its DATA lines, take the items between the keyword and the end
// of the statement (a colon or the line end), with their blanks trimmed.
std::optional<ListedScreen> modelScreen(const std::string& bytes) {
  const std::vector<NumberedLine> lines = numberedLines(bytes);
  const ModelSize* found = nullptr;
  for (const ModelSize& size : kModelSizes) {
    const int attrRemark = 30000 + 10 * (size.dataLines + 1);
    if (std::any_of(lines.begin(), lines.end(), [attrRemark](const NumberedLine& line) {
          return line.number == attrRemark && isRemark(line.text);
        })) {
      found = &size;
      break;
    }
  }
  for (const ModelSize& size : kModelSizes) {
    const int attrRemark = 30000 + 10 * (size.dataLines + 1);
    if (found == nullptr &&
        std::none_of(lines.begin(), lines.end(), [attrRemark](const NumberedLine& line) {
          return line.number == attrRemark;
        })) {
      found = &size;
    }
  }
  if (found == nullptr) {
    return std::nullopt;
  }
  ListedScreen screen;
  screen.size = found->size;
  const int firstChars = 30010;
  const int firstAttrs = 30000 + 10 * (found->dataLines + 2);
  for (const NumberedLine& numbered : lines) {
    const int number = numbered.number;
    const bool chars = number >= firstChars && number < firstChars + 10 * found->dataLines;
    const bool attrs = number >= firstAttrs && number < firstAttrs + 10 * found->dataLines;
    const int first = chars ? firstChars : firstAttrs;
    if ((!chars && !attrs) || (number - first) % 10 != 0) {
      continue;
    }
    std::string line = numbered.text;
    line.erase(std::min(line.find(':'), line.size()));
    auto& plane = chars ? screen.charPlane : screen.attrPlane;
    const auto firstCell = static_cast<std::size_t>((number - first) / 10 * 8);
    std::size_t at = line.find_first_not_of(" \t") + 4;  // past the keyword
    for (std::size_t item = 0; item < 8; ++item) {
      const std::size_t comma = std::min(line.find(',', at), line.size());
      std::string field = line.substr(at, comma - at);
      field.erase(0, field.find_first_not_of(" \t"));
      field.erase(field.find_last_not_of(" \t") + 1);
      int value = 0;
      for (const char c : field) {
        value = value * 16 + hexValue(c);
      }
      plane[firstCell + item] = static_cast<std::uint8_t>(value);
      at = comma + 1;
    }
  }
  return screen;
}

bool sameScreen(const ListedScreen& a, const ListedScreen& b) {
  const std::size_t cells = std::size_t{a.size.columns} * a.size.rows;
  return a.size == b.size && std::equal(a.charPlane.begin(), a.charPlane.begin() + cells,
                                        b.charPlane.begin()) &&
         std::equal(a.attrPlane.begin(), a.attrPlane.begin() + cells, b.attrPlane.begin());
}

bool sameCells(const ListedScreen& listed, const Screen& screen) {
  const std::size_t cells = std::size_t{listed.size.columns} * listed.size.rows;
  if (screen.size != listed.size || screen.cells.size() != 2 * cells) {
    return false;
  }
  for (std::size_t cell = 0; cell < cells; ++cell) {
    if (screen.cells[2 * cell] != listed.charPlane[cell] ||
        screen.cells[2 * cell + 1] != listed.attrPlane[cell]) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ListedScreen screen;
  std::string problem;
  const bool read = readFromMemory(bytes, [&screen, &problem](std::FILE* input) {
    return ListingReader::read(input, kFirstLineNumber, &screen, &problem);
  });
  require(problem.rfind("read error", 0) != 0, "a memory stream reads without error");
  // The messages are built in 160 bytes, a longer one would have been cut; but one that names a
  // fault of each size it cannot tell apart holds one such message for each.
  require(problem.size() < 160 ||
              problem.rfind("without its ' attr remark the listing's size is unclear:", 0) == 0,
          "every message fits");
  if (!read) {
    return 0;  // rejected, which is always allowed
  }
  const std::optional<ListedScreen> model = modelScreen(bytes);
  require(model && sameScreen(screen, *model), "an accepted text says what the reader read");

  // The values of the screen, read back by cellconv's reader, and by cellpack's for 40 x 25.
  std::string values;
  CellValueWriter::write(values, screen.planes());
  Screen fromValues;
  require(readFromMemory(values, [&fromValues, &problem](std::FILE* input) {
            return readValues(input, &fromValues, &problem);
          }),
          "the values are a screen's");
  require(sameCells(screen, fromValues), "the values pack back into the same screen");
  if (screen.size == ScreenSize{40, 25}) {
    CellImage repacked;
    repacked.clear();
    const ReadResult packed = readFromMemory(values, [&repacked](std::FILE* input) {
      return CellValueReader::read(input, repacked);
    });
    require(packed.separatorCount == kValueCount - 1, "the values are 3000");
    require(std::equal(repacked.charPlane.begin(), repacked.charPlane.end(),
                       screen.charPlane.begin()) &&
                std::equal(repacked.attrPlane.begin(), repacked.attrPlane.end(),
                           screen.attrPlane.begin()),
            "cellpack packs the values into the same screen");
  }

  std::string listing;
  DataListingWriter::write(listing, screen.planes(), kFirstLineNumber);
  ListedScreen again;
  const bool reread = readFromMemory(listing, [&again, &problem](std::FILE* input) {
    return ListingReader::read(input, kFirstLineNumber, &again, &problem);
  });
  require(reread && sameScreen(again, screen), "the listing of what was read reads back the same");
  return 0;
}
