#include "data_listing_writer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Eight two-digit upper-case hex bytes per DATA line, unsigned, no spaces. The listing's line
// ends are CR LF on every platform, so they are written out rather than left to a text mode.
constexpr const char* kDataLineFormat = "%d data %02X,%02X,%02X,%02X,%02X,%02X,%02X,%02X\r\n";
static_assert(kBytesPerDataLine == 8, "kDataLineFormat holds eight byte conversions");

using Plane = std::array<std::uint8_t, kCellCount>;

// Writes one plane under its remark line, advancing `lineNumber` past every line written.
void writeSection(ListingText& text, const char* title, const Plane& plane, int& lineNumber) {
  text.appendf("%d ' %s\r\n", lineNumber, title);
  lineNumber += kLineStep;
  for (std::size_t first = 0; first < plane.size(); first += kBytesPerDataLine) {
    const std::uint8_t* bytes = &plane[first];
    text.appendf(kDataLineFormat, lineNumber, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                 bytes[5], bytes[6], bytes[7]);
    lineNumber += kLineStep;
  }
}

}  // namespace

void DataListingWriter::write(ListingText& text, const CellImage& image) {
  int lineNumber = kFirstLineNumber;
  writeSection(text, "chars", image.charPlane, lineNumber);
  writeSection(text, "attr", image.attrPlane, lineNumber);
}
