#include "formats/values/cell_value_reader.hpp"

#include <cstddef>

#include "formats/values/cell_values.hpp"

ReadResult CellValueReader::read(std::FILE* input, CellImage& image) {
  constexpr std::uint64_t kValues = kValueCount;
  std::size_t cell = 0;  // always the field number mod kCellCount
  return readFields(input, [&image, &cell](std::uint64_t fieldNumber, std::int32_t value,
                                           bool last) {
    const auto bits = static_cast<std::uint32_t>(value);
    if (last) {
      // In a well-formed input the last field is field 2999, the lower attribute bits of
      // cell 999.
      image.attrPlane[cell] |= attributeBits(ValueRun::kLowerAttribute, bits);
    } else if (fieldNumber < kValues) {
      const ValueRun run = runOf(static_cast<std::size_t>(fieldNumber), kCellCount);
      if (run == ValueRun::kCharacter) {
        image.charPlane[cell] = characterByte(bits);
      }
      image.attrPlane[cell] |= attributeBits(run, bits);
    }
    if (++cell == kCellCount) {
      cell = 0;
    }
  });
}
