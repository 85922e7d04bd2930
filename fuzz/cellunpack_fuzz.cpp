// libFuzzer target for the listing reader: arbitrary bytes, and listings the fuzzer mutates,
// never crash it; whatever it accepts reproduces what the text says, and its values pack back
// into the same image and the same listing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cell_image.hpp"
#include "formats/cell_value_reader.hpp"
#include "formats/cell_value_writer.hpp"
#include "formats/data_listing_writer.hpp"
#include "formats/listing_format.hpp"
#include "formats/listing_reader.hpp"
#include "memory_stream.hpp"
#include "require.hpp"

namespace {

bool sameImage(const CellImage& a, const CellImage& b) {
  return a.charPlane == b.charPlane && a.attrPlane == b.attrPlane;
}

int hexValue(char c) {
  const std::string digits = "0123456789abcdef";
  const auto at = digits.find(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// The model: a deliberately plain second reading of an accepted text. Take the text as
// modelText() gives it, split it into lines; for each line that starts with one of the DATA
// line numbers, take the items between the keyword and the end of the statement (a colon or
// the line end), with their blanks trimmed.
CellImage modelImage(const std::string& bytes) {
  const std::string text = modelText(bytes).text;
  CellImage image;
  image.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    line.erase(std::min(line.find(':'), line.size()));
    const std::size_t numberStart = line.find_first_not_of(" \t");
    if (numberStart == std::string::npos || line[numberStart] < '0' || line[numberStart] > '9') {
      continue;
    }
    const std::size_t numberEnd = line.find_first_not_of("0123456789", numberStart);
    const std::string digits = line.substr(numberStart, numberEnd - numberStart);
    const std::string significant =
        digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (significant.size() != 5) {
      continue;
    }
    const int number = std::stoi(significant);
    const bool chars = number >= kFirstCharDataLine &&
                       number < kFirstCharDataLine + kDataLinesPerPlane * kLineStep;
    const bool attrs = number >= kFirstAttrDataLine &&
                       number < kFirstAttrDataLine + kDataLinesPerPlane * kLineStep;
    const int first = chars ? kFirstCharDataLine : kFirstAttrDataLine;
    if ((!chars && !attrs) || (number - first) % kLineStep != 0) {
      continue;
    }
    auto& plane = chars ? image.charPlane : image.attrPlane;
    const std::size_t firstCell =
        static_cast<std::size_t>((number - first) / kLineStep * kBytesPerDataLine);
    std::size_t at = line.find_first_not_of(" \t", numberEnd) + 4;  // past the keyword
    for (std::size_t item = 0; item < kBytesPerDataLine; ++item) {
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
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CellImage image;
  image.clear();
  std::string problem;
  const bool read = readFromMemory(bytes, [&image, &problem](std::FILE* input) {
    return ListingReader::read(input, kFirstLineNumber, &image, &problem);
  });
  require(problem.rfind("read error", 0) != 0, "a memory stream reads without error");
  // The messages are built in 160 bytes; a longer one would have been cut.
  require(problem.size() < 160, "every message fits");
  if (!read) {
    return 0;  // rejected, which is always allowed
  }
  require(sameImage(image, modelImage(bytes)), "an accepted text says what the reader read");

  ValueText values;
  CellValueWriter::write(values, image);
  require(!values.overflowed(), "the values fit");
  CellImage repacked;
  repacked.clear();
  const ReadResult packed = readFromMemory(std::string(values.view()), [&repacked](std::FILE* input) {
    return CellValueReader::read(input, repacked);
  });
  require(packed.separatorCount == kValueCount - 1, "the values are 3000");
  require(sameImage(repacked, image), "the values pack back into the same image");

  ListingText listing;
  DataListingWriter::write(listing, image);
  CellImage again;
  again.clear();
  const bool reread = readFromMemory(std::string(listing.view()), [&again, &problem](std::FILE* input) {
    return ListingReader::read(input, kFirstLineNumber, &again, &problem);
  });
  require(reread && sameImage(again, image),
          "the listing of what was read reads back the same");
  return 0;
}
