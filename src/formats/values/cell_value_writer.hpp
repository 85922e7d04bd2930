// Prints a screen as the comma-separated cell values that cellpack reads, laid out as a screen
// editor exports it: a line of values for every row of cells.
#pragma once

#include <cstddef>
#include <string_view>

#include "cell_image.hpp"
#include "formats/screen/cell_planes.hpp"
#include "formats/values/cell_values.hpp"
#include "io/fixed_text.hpp"

inline constexpr int kValuesPerLine = 40;

// The longest text of the values of `cells` cells, `perLine` values a line: at most three
// digits for a character byte and two for each attribute value, a comma after every value but
// the last, CR LF after every line.
constexpr std::size_t valueTextCapacity(std::size_t cells, std::size_t perLine) {
  const std::size_t values = kValuesPerCell * cells;
  return 3 * cells + 2 * (2 * cells) + (values - 1) + 2 * (values / perLine);
}

inline constexpr std::size_t kValueTextCapacity = valueTextCapacity(kCellCount, kValuesPerLine);

using ValueText = FixedText<kValueTextCapacity>;

struct CellValueWriter {
  // Writes, in decimal, each cell's character byte, then each cell's attribute byte shifted
  // right by 4, then each attribute byte AND 15: values that cellpack packs into exactly this
  // image. 75 lines of 40 values, a comma after every value but the very last, CR LF line ends.
  static void write(ValueText& text, const CellImage& image) { write(text, cellPlanes(image)); }

  // The same for a screen of any size, a line for each row of its cells: three lines of values
  // for every row. `Text` takes the text a line at a time through append(std::string_view).
  template <typename Text>
  static void write(Text& text, const CellPlanes& planes);
};

template <typename Text>
void CellValueWriter::write(Text& text, const CellPlanes& planes) {
  const std::size_t cells = planes.cells();
  const std::size_t values = kValuesPerCell * cells;
  const std::size_t perLine = planes.size.columns;
  for (std::size_t index = 0; index < values; ++index) {
    const std::size_t cell = index % cells;
    FixedText<16> value;
    value.appendDecimal(unpackedValue(runOf(index, cells), planes.characters[cell],
                                      planes.attributes[cell]));
    if (index + 1 != values) {
      value.append(",");
    }
    if ((index + 1) % perLine == 0) {
      value.append("\r\n");
    }
    text.append(value.view());
  }
}
