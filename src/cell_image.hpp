// The packed screen: a character plane and an attribute plane of one byte per cell.
#pragma once

#include <array>
#include <cstdint>

// A screen is 40 x 25 cells, numbered 0 to 999 in reading order.
inline constexpr int kCellCount = 1000;
// A well-formed input holds three values per cell: character, upper attribute, lower attribute.
inline constexpr int kValueCount = 3 * kCellCount;

struct CellImage {
  // Low eight bits of each cell's character code.
  std::array<std::uint8_t, kCellCount> charPlane{};
  // Each cell's attribute byte; bit 7 also flags a character code above 255.
  std::array<std::uint8_t, kCellCount> attrPlane{};

  void clear() {
    charPlane.fill(0);
    attrPlane.fill(0);
  }
};
