// The character and attribute bytes of a screen's cells, wherever they are kept: in two planes
// of their own (cellpack's CellImage, a listing), or side by side as video memory keeps them (a
// Screen). The writers of the values and the listing take them so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cell_image.hpp"
#include "formats/screen/screen.hpp"

// The cells of a screen of this size; the most that a text screen has.
constexpr std::size_t cellsOf(ScreenSize size) { return std::size_t{size.columns} * size.rows; }
inline constexpr std::size_t kLargestTextCells = cellsOf(kTextScreens.back());

// One byte a cell, `stride` bytes apart.
struct PlaneBytes {
  const std::uint8_t* first = nullptr;
  std::size_t stride = 1;

  std::uint8_t operator[](std::size_t cell) const { return first[cell * stride]; }
};

struct CellPlanes {
  ScreenSize size;
  PlaneBytes characters;
  PlaneBytes attributes;

  [[nodiscard]] std::size_t cells() const { return cellsOf(size); }
};

// cellpack's 40 x 25 screen.
inline CellPlanes cellPlanes(const CellImage& image) {
  static_assert(kCellCount == 40 * 25, "a CellImage holds a 40 x 25 screen");
  return {{40, 25}, {image.charPlane.data(), 1}, {image.attrPlane.data(), 1}};
}

// The planes of `screen` when it is one of the PC's text screens, which the format of this
// name (values, listing) holds; else false, with `error` naming the four.
bool textScreenPlanes(const Screen& screen, const char* format, CellPlanes* planes,
                      std::string* error);
