#include "formats/cell_value_writer.hpp"

#include <cstddef>
#include <cstdint>

namespace {

// The character byte holds the low eight bits of the character code and the attribute byte
// holds the rest whole, bit 7 included, so these three values pack back into the same bytes.
unsigned valueOf(const CellImage& image, int valueIndex) {
  const auto cell = static_cast<std::size_t>(valueIndex % kCellCount);
  switch (valueIndex / kCellCount) {
    case 0:
      return image.charPlane[cell];
    case 1:
      return static_cast<unsigned>(image.attrPlane[cell] >> 4U);
    default:
      return image.attrPlane[cell] & 0x0FU;
  }
}

}  // namespace

void CellValueWriter::write(ValueText& text, const CellImage& image) {
  static_assert(kValueCount % kValuesPerLine == 0, "every line is full");
  for (int line = 0; line < kValueCount / kValuesPerLine; ++line) {
    const int first = line * kValuesPerLine;
    for (int i = first; i < first + kValuesPerLine - 1; ++i) {
      text.appendUnsigned(valueOf(image, i));
      text.append(",");
    }
    text.appendUnsigned(valueOf(image, first + kValuesPerLine - 1));
    text.append(first + kValuesPerLine == kValueCount ? "\r\n" : ",\r\n");
  }
}
