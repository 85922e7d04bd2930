/*
 * Turns comma-separated cell values into a text screen, and a text screen back into values.
 * Reading first streams every field into a fixed array, because the three runs can only be told
 * apart once the total count has picked a screen size. Both directions build their result in a
 * local and hand it over at the end, so a failed call leaves the caller's screen or bytes as they
 * were.
 */
#include "formats/values/values_format.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "formats/screen/cell_planes.hpp"
#include "formats/values/cell_value_reader.hpp"
#include "formats/values/cell_value_writer.hpp"
#include "formats/values/cell_values.hpp"
#include "io/error_text.hpp"
#include "io/text_input.hpp"

namespace {

constexpr std::size_t kMostValues = kValuesPerCell * kLargestTextCells;

// What the wrong count of values is, and what each screen needs.
std::string wrongCount(const ReadResult& read) {
  std::string problem = std::to_string(read.separatorCount) +
                        (read.separatorCount == 1 ? " comma" : " commas") +
                        ", where a screen's values need ";
  // The last field has no comma, hence the minus one: 40 x 25 needs 3 * 1000 - 1 = 2999 commas.
  for (std::size_t size = 0; size < kTextScreens.size(); ++size) {
    const ScreenSize screen = kTextScreens[size];
    problem += size == 0 ? "" : size + 1 == kTextScreens.size() ? " or " : ", ";
    problem += std::to_string(kValuesPerCell * cellsOf(screen) - 1) + " (" +
               std::to_string(screen.columns) + " x " + std::to_string(screen.rows) + ")";
  }
  if (read.lineBreakBetweenDigits) {
    problem += "; a line break does not separate values, so end every line but the last with "
               "a comma";
  }
  return problem;
}

}  // namespace

bool readValues(const TextSource& input, Screen* screen, std::string* error) {
  // Bits 0-11 are all that a value packs; values past the largest screen's are only counted.
  std::array<std::uint16_t, kMostValues> values{};
  const ReadResult read = CellValueReader::readFields(
      input, [&values](std::uint64_t fieldNumber, std::int32_t value, bool) {
        if (fieldNumber < values.size()) {
          values[static_cast<std::size_t>(fieldNumber)] =
              static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0x0FFFU);
        }
      });
  // Read errors and UTF-16 are dealt with before the count is judged, or such an input would be
  // blamed on its number of commas.
  if (read.error != 0) {
    *error = readErrorText(read.error);
    return false;
  }
  if (read.utf16) {
    *error = kUtf16Message;
    return false;
  }
  const ScreenSize* size = nullptr;
  for (const ScreenSize& text : kTextScreens) {
    // An empty input still counts as one field, so it matches no screen and is refused.
    if (read.separatorCount + 1 == kValuesPerCell * cellsOf(text)) {
      size = &text;
    }
  }
  if (size == nullptr) {
    *error = wrongCount(read);
    return false;
  }
  Screen packed;
  packed.size = *size;
  const std::size_t cells = cellsOf(*size);
  packed.cells.resize(2 * cells);
  for (std::size_t cell = 0; cell < cells; ++cell) {
    // Code 321 (0x141) with upper value 1 and lower value 14 gives character byte 0x41 and
    // attribute 0x80 | 0x10 | 0x0E = 0x9E.
    const std::uint16_t character = values[cell];
    packed.cells[2 * cell] = characterByte(character);
    packed.cells[2 * cell + 1] =
        static_cast<std::uint8_t>(attributeBits(ValueRun::kCharacter, character) |
                                  attributeBits(ValueRun::kUpperAttribute, values[cells + cell]) |
                                  attributeBits(ValueRun::kLowerAttribute, values[2 * cells + cell]));
  }
  *screen = std::move(packed);
  return true;
}

bool writeValues(const Screen& screen, std::string* bytes, std::string* error) {
  CellPlanes planes;
  if (!textScreenPlanes(screen, "values", &planes, error)) {
    return false;
  }
  std::string text;
  // An upper bound, 10149 bytes for 40 x 25, so the appends need no reallocation.
  text.reserve(valueTextCapacity(planes.cells(), planes.size.columns));
  CellValueWriter::write(text, planes);
  *bytes = std::move(text);
  return true;
}
