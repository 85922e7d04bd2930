// Prints a CellImage as the 3000 comma-separated cell values that cellpack reads, laid out as
// a screen editor exports a 40-column screen.
#pragma once

#include <cstddef>

#include "cell_image.hpp"
#include "io/fixed_text.hpp"

inline constexpr int kValuesPerLine = 40;
// At most three digits per character byte and two per attribute value, a comma after every
// value but the last, CR LF after every line.
inline constexpr std::size_t kValueTextCapacity =
    3 * kCellCount + 2 * 2 * kCellCount + (kValueCount - 1) + 2 * (kValueCount / kValuesPerLine);

using ValueText = FixedText<kValueTextCapacity>;

struct CellValueWriter {
  // Writes, in decimal, each cell's character byte, then each cell's attribute byte shifted
  // right by 4, then each attribute byte AND 15: values that cellpack packs into exactly this
  // image. 75 lines of 40 values, a comma after every value but the very last, CR LF line ends.
  static void write(ValueText& text, const CellImage& image);
};
