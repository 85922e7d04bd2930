#include "formats/cell_value_reader.hpp"

#include <cstddef>

#include "formats/field_converter.hpp"
#include "io/text_input.hpp"

namespace {

constexpr char kSeparator = ',';

// Packs the value of field `fieldNumber` into cell `cell`. The three fields of a cell overlap
// in the attribute byte and are ORed together, unmasked, as the screen format defines them.
void storeField(CellImage& image, std::uint64_t fieldNumber, std::size_t cell, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  if (fieldNumber < kCellCount) {
    image.charPlane[cell] = static_cast<std::uint8_t>(bits & 0xFFU);
    // A character code with any of bits 8 to 11 set is flagged in attribute bit 7.
    if ((bits & 0x0F00U) != 0) {
      image.attrPlane[cell] |= 0x80U;
    }
  } else if (fieldNumber < std::uint64_t{2} * kCellCount) {
    image.attrPlane[cell] |= static_cast<std::uint8_t>((bits << 4U) & 0xF0U);
  } else if (fieldNumber < kValueCount) {
    image.attrPlane[cell] |= static_cast<std::uint8_t>(bits & 0xFFU);
  }
}

}  // namespace

ReadResult CellValueReader::read(std::FILE* input, CellImage& image) {
  ReadResult result;
  FieldConverter field;
  std::size_t cell = 0;  // always separatorCount mod kCellCount
  bool digitsSeen = false;       // in this field
  bool lineBreakAfterDigits = false;
  TextInput text(input);
  for (std::string_view piece = text.next(); !piece.empty(); piece = text.next()) {
    for (const char byte : piece) {
      if (byte == kSeparator) {
        storeField(image, result.separatorCount, cell, field.value());
        field.reset();
        ++result.separatorCount;
        if (++cell == kCellCount) {
          cell = 0;
        }
        digitsSeen = lineBreakAfterDigits = false;
        continue;
      }
      field.feed(static_cast<unsigned char>(byte));
      if (byte >= '0' && byte <= '9') {
        result.lineBreakBetweenDigits = result.lineBreakBetweenDigits || lineBreakAfterDigits;
        digitsSeen = true;
      } else if (byte == '\n') {
        lineBreakAfterDigits = digitsSeen;
      }
    }
  }
  result.error = text.error();
  result.utf16 = text.isUtf16();
  // The last field has no comma after it. In a well-formed input it is field 2999, the lower
  // attribute bits of cell 999.
  image.attrPlane[cell] |=
      static_cast<std::uint8_t>(static_cast<std::uint32_t>(field.value()) & 0xFFU);
  return result;
}
