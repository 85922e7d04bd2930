// The 256 glyphs of code page 437 as VGA text mode shows them, 9 pixels wide: the font's 8
// columns and a ninth that shows the background, but for the line-drawing characters
// 0xC0-0xDF, which repeat their eighth. They are taken from the renderer itself: a screen of
// all 256 characters, white on black, drawn as the PNG writer draws it and read back, so that
// a screen chosen for a picture draws exactly as the search saw it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The glyphs' width, and the heights of the two fonts: 16 rows for most screens, 8 for the 43-
// and 50-row text modes.
inline constexpr int kGlyphWidth = 9;
inline constexpr int kTallGlyphHeight = 16;
inline constexpr int kShortGlyphHeight = 8;

struct VgaGlyphs {
  int height = kTallGlyphHeight;
  // Each character's rows, top first: bit x set where column x (0 the leftmost) shows the
  // foreground. Only the first `height` rows count.
  std::array<std::array<std::uint16_t, kTallGlyphHeight>, 256> rows{};

  [[nodiscard]] bool lit(int character, int x, int y) const {
    const unsigned row = rows[static_cast<std::size_t>(character)][static_cast<std::size_t>(y)];
    return (row >> static_cast<unsigned>(x) & 1U) != 0;
  }
};

// The glyphs of the font `height` (kTallGlyphHeight or kShortGlyphHeight) pixels high, drawn
// on the first call; or null, with `error` saying why they cannot be had.
const VgaGlyphs* vgaGlyphs(int height, std::string* error);
