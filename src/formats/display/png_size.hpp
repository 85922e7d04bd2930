// The size of a screen's PNG picture, as libansilove draws it, and the pictures it is not drawn
// for: VGA text mode's cells, 9 x 16 pixels (9 x 8 in the 43- and 50-row modes), 40 columns
// doubled across; a font of the picture's own makes its cells 8 pixels wide and as high as its
// glyphs. A palette changes the colours only.
#pragma once

#include <cstdint>
#include <string>

#include "formats/screen/screen.hpp"

// The most pixels a PNG picture holds: libgd holds a byte a pixel while it is drawn (twice for
// 40 columns, which are widened), then its PNG. 80 columns by 8,680 rows of 9 x 16 cells.
inline constexpr std::uint64_t kMostPngPixels = 100'000'000;

// The width of a glyph of the VGA font as text mode draws it: 8 pixels and a ninth column.
inline constexpr int kVgaGlyphWidth = 9;

struct PixelSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The screen is drawn in the 8 x 8 font of the 43- and 50-row text modes.
bool drawnInTallMode(const Screen& screen);

PixelSize pngSize(const Screen& screen);

// Why the screen's PNG is not drawn (too wide, a font libansilove does not draw, more than
// kMostPngPixels), or "".
std::string whyNoPng(const Screen& screen);
