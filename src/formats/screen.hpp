// A screen as the converter moves it between formats: the packed cells, and whether attribute
// bit 7 means a bright background ("iCE colours") rather than blinking text.
#pragma once

#include <cstdint>
#include <optional>

#include "cell_image.hpp"
#include "formats/listing_format.hpp"

inline constexpr int kScreenColumns = 40;
inline constexpr int kScreenRows = kCellCount / kScreenColumns;

struct Screen {
  CellImage cells;
  bool iceColors = false;
};

// What the user may say about how an input is read and an output written.
struct ConversionOptions {
  // The picture's width, where the format does not carry it.
  std::optional<std::uint32_t> columns;
  // The top-left cell of the 40 x 25 window to take from a larger picture.
  std::optional<std::uint32_t> atColumn;
  std::uint32_t atRow = 0;
  // Bit 7 is a bright background, whatever the input says.
  bool iceColors = false;
  // The listing's first line number, read and written.
  int firstLineNumber = kFirstLineNumber;
};
