#include "cell_value_reader.hpp"

#include <array>
#include <cerrno>
#include <cstddef>

#include "field_converter.hpp"

namespace {

constexpr unsigned char kSeparator = ',';
constexpr unsigned char kCarriageReturn = '\r';
// Ctrl-Z: the end-of-text mark that older editors append to a file.
constexpr unsigned char kEndOfText = 26;

// Bytes taken from the stream per read; the input itself can be of any length.
constexpr std::size_t kBlockSize = std::size_t{16} * 1024;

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
  // Surplus fields are counted by the caller but stored nowhere.
}

}  // namespace

ReadResult CellValueReader::read(std::FILE* input, CellImage& image) {
  ReadResult result;
  FieldConverter field;
  std::size_t cell = 0;  // always separatorCount mod kCellCount
  std::array<unsigned char, kBlockSize> block{};
  bool ended = false;
  while (!ended) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), input);
    for (std::size_t i = 0; i < got; ++i) {
      const unsigned char byte = block[i];
      if (byte == kSeparator) {
        storeField(image, result.separatorCount, cell, field.value());
        field.reset();
        ++result.separatorCount;
        if (++cell == kCellCount) {
          cell = 0;
        }
      } else if (byte == kEndOfText) {
        ended = true;
        break;
      } else if (byte != kCarriageReturn) {
        field.feed(byte);
      }
    }
    if (got < block.size() && !ended) {
      // A short block means end of file or a failed read; only the latter is an error.
      if (std::ferror(input) != 0) {
        result.error = errno != 0 ? errno : EIO;
      }
      ended = true;
    }
  }
  // The last field has no comma after it. In a well-formed input it is field 2999, the lower
  // attribute bits of cell 999; any other input is rejected by the caller.
  image.attrPlane[cell] |=
      static_cast<std::uint8_t>(static_cast<std::uint32_t>(field.value()) & 0xFFU);
  return result;
}
