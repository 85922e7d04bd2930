/*
 * Builds the bitmaps of a VGA font by rendering a screen of the 256 characters to a PNG in memory,
 * decoding it and noting which pixels are not black. drawGlyphs() does this on the first request
 * for a height. vgaGlyphs() keeps the outcome, glyphs or failure message, in static storage for
 * each font, so later calls render nothing.
 */
#include "formats/picture/vga_glyphs.hpp"

#include <optional>
#include <vector>

#include "formats/display/png_format.hpp"
#include "formats/picture/picture_format.hpp"

namespace {

// The characters 0-255 in the first cells of an 80-column screen, white on black: 80 x 25
// draws in the 16-row font, 80 x 50 in the 8-row one.
std::optional<VgaGlyphs> drawGlyphs(int height, std::string* error) {
  Screen screen = Screen::blank({80, height == kShortGlyphHeight ? 50U : 25U});
  for (std::size_t character = 0; character < 256; ++character) {
    screen.cells[2 * character] = static_cast<std::uint8_t>(character);
    screen.cells[2 * character + 1] = 0x0F;
  }
  std::string png;
  DecodedPicture picture;
  if (!writePng(screen, &png, error) || !decodePicture(png, &picture, error)) {
    return std::nullopt;
  }
  constexpr std::uint32_t kColumns = 80;
  // The loop finds a pixel's cell by dividing x by 9, so any width but 720 would mix neighbouring
  // glyphs.
  if (picture.width() != kColumns * kGlyphWidth) {
    *error = "the renderer drew its glyphs at a size of its own";
    return std::nullopt;
  }
  VgaGlyphs glyphs;
  glyphs.height = height;
  std::vector<std::uint8_t> row(3 * std::size_t{picture.width()});
  // Rounded up: 335 / 80 gives 4 rows of cells, the last holding only characters 240-255 before
  // blanks.
  const std::uint32_t glyphRows = (256 + kColumns - 1) / kColumns;
  for (std::uint32_t y = 0; y < glyphRows * static_cast<std::uint32_t>(height); ++y) {
    picture.row(y, row.data());
    for (std::uint32_t x = 0; x < picture.width(); ++x) {
      // In the 16-row font, pixel (20, 17) falls in character 1 * 80 + 2 = 82, and sets bit 2 of
      // its row 1.
      const std::size_t character =
          y / static_cast<std::uint32_t>(height) * kColumns + x / kGlyphWidth;
      if (character < 256 && row[3 * std::size_t{x}] + row[3 * std::size_t{x} + 1] + row[3 * std::size_t{x} + 2] != 0) {
        glyphs.rows[character][y % static_cast<std::uint32_t>(height)] |=
            static_cast<std::uint16_t>(1U << (x % kGlyphWidth));
      }
    }
  }
  return glyphs;
}

}  // namespace

const VgaGlyphs* vgaGlyphs(int height, std::string* error) {
  static std::optional<VgaGlyphs> tall;
  static std::optional<VgaGlyphs> shortGlyphs;
  static std::string tallFailure;
  static std::string shortFailure;
  static bool tallDrawn = false;
  static bool shortDrawn = false;
  // Any height other than 8 selects the 16-row font.
  const bool isShort = height == kShortGlyphHeight;
  std::optional<VgaGlyphs>& glyphs = isShort ? shortGlyphs : tall;
  std::string& failure = isShort ? shortFailure : tallFailure;
  bool& drawn = isShort ? shortDrawn : tallDrawn;
  if (!drawn) {
    // Set before drawing, so that a failure is remembered too and its message repeated without
    // another attempt.
    drawn = true;
    glyphs = drawGlyphs(isShort ? kShortGlyphHeight : kTallGlyphHeight, &failure);
  }
  if (!glyphs) {
    *error = failure;
    return nullptr;
  }
  // Points into static storage: the caller must not free it.
  return &*glyphs;
}
