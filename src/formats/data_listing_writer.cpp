/*
 * Prints a CellImage as two numbered sections, characters before attributes, with one line counter
 * running through both.
 */
#include "formats/data_listing_writer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

static_assert(kBytesPerDataLine == 8, "kDataLineFormat holds eight byte conversions");

using Plane = std::array<std::uint8_t, kCellCount>;

// Writes one plane under its remark line, advancing `lineNumber` past every line written.
void writeSection(ListingText& text, const char* title, const Plane& plane, int& lineNumber) {
  text.appendf(kRemarkFormat, lineNumber, title);
  lineNumber += kLineStep;
  // Each pass reads eight bytes without a bounds check, so the plane size must be a multiple of 8:
  // 1000 cells give 125 full lines.
  for (std::size_t first = 0; first < plane.size(); first += kBytesPerDataLine) {
    const std::uint8_t* bytes = &plane[first];
    text.appendf(kDataLineFormat, lineNumber, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                 bytes[5], bytes[6], bytes[7]);
    lineNumber += kLineStep;
  }
}

}  // namespace

void DataListingWriter::write(ListingText& text, const CellImage& image, int firstLineNumber) {
  int lineNumber = firstLineNumber;
  writeSection(text, kCharsRemark, image.charPlane, lineNumber);
  // The counter arrives here already 126 steps on: one remark and 125 DATA lines.
  writeSection(text, kAttrRemark, image.attrPlane, lineNumber);
}
