#include "data_listing_writer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Eight two-digit upper-case hex bytes per DATA line, unsigned, no spaces. The listing's line
// ends are CR LF on every platform, so they are written out rather than left to a text mode.
constexpr const char* kDataLineFormat = "%d data %02X,%02X,%02X,%02X,%02X,%02X,%02X,%02X\r\n";
static_assert(kBytesPerDataLine == 8, "kDataLineFormat holds eight byte conversions");
static_assert(kCellCount % kBytesPerDataLine == 0, "every DATA line is full");

using Plane = std::array<std::uint8_t, kCellCount>;

// Writes one plane under its remark line, advancing `lineNumber` past every line written.
bool writeSection(std::FILE* output, const char* title, const Plane& plane, int& lineNumber) {
  if (std::fprintf(output, "%d ' %s\r\n", lineNumber, title) < 0) {
    return false;
  }
  lineNumber += kLineStep;
  for (std::size_t first = 0; first < plane.size(); first += kBytesPerDataLine) {
    const std::uint8_t* bytes = &plane[first];
    if (std::fprintf(output, kDataLineFormat, lineNumber, bytes[0], bytes[1], bytes[2], bytes[3],
                     bytes[4], bytes[5], bytes[6], bytes[7]) < 0) {
      return false;
    }
    lineNumber += kLineStep;
  }
  return true;
}

}  // namespace

bool DataListingWriter::write(std::FILE* output, const CellImage& image) {
  // One line counter runs through both sections.
  int lineNumber = kFirstLineNumber;
  return writeSection(output, "chars", image.charPlane, lineNumber) &&
         writeSection(output, "attr", image.attrPlane, lineNumber);
}
