// A screen as the converter moves it between formats: the packed cells, and whether attribute
// bit 7 means a bright background ("iCE colours") rather than blinking text.
#pragma once

#include "cell_image.hpp"

inline constexpr int kScreenColumns = 40;
inline constexpr int kScreenRows = kCellCount / kScreenColumns;

struct Screen {
  CellImage cells;
  bool iceColors = false;
};
