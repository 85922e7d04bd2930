#include "formats/picture/screenshot.hpp"

#include <array>
#include <map>
#include <vector>

#include "formats/screen/vga_palette.hpp"

namespace {

using GlyphRows = std::array<std::uint16_t, kTallGlyphHeight>;

// A way text mode draws cells: their width in glyph columns (9 or 8), whether each is doubled
// across, and the glyphs' height.
struct Geometry {
  std::uint32_t glyphColumns;
  bool doubled;
  int height;
};

constexpr std::array<Geometry, 6> kGeometries{{
    {9, false, kTallGlyphHeight},
    {9, true, kTallGlyphHeight},
    {8, false, kTallGlyphHeight},
    {8, true, kTallGlyphHeight},
    {9, false, kShortGlyphHeight},
    {8, false, kShortGlyphHeight},
}};

// Each pattern of lit pixels to the first character that draws it.
std::map<GlyphRows, std::uint8_t> patterns(const VgaGlyphs& glyphs, std::uint32_t glyphColumns) {
  const auto keep = static_cast<std::uint16_t>((1U << glyphColumns) - 1);
  std::map<GlyphRows, std::uint8_t> found;
  const auto add = [&](int character) {
    GlyphRows rows{};
    for (std::size_t y = 0; y < static_cast<std::size_t>(glyphs.height); ++y) {
      rows[y] = glyphs.rows[static_cast<std::size_t>(character)][y] & keep;
    }
    found.emplace(rows, static_cast<std::uint8_t>(character));
  };
  add(' ');
  for (int character = 0; character < 256; ++character) {
    add(character);
  }
  return found;
}

// The VGA colour of a pixel exactly, or -1.
int vgaColour(const std::uint8_t* pixel) {
  for (std::size_t n = 0; n < kVgaPalette.size(); ++n) {
    if (kVgaPalette[n].red == pixel[0] && kVgaPalette[n].green == pixel[1] &&
        kVgaPalette[n].blue == pixel[2]) {
      return static_cast<int>(n);
    }
  }
  return -1;
}

// The screen of one geometry, or false.
bool readAs(const DecodedPicture& picture, const VgaGlyphs& glyphs, const Geometry& geometry,
            Screen* screen) {
  const std::uint32_t cellWidth = geometry.glyphColumns * (geometry.doubled ? 2 : 1);
  const auto cellHeight = static_cast<std::uint32_t>(geometry.height);
  if (picture.width() % cellWidth != 0 || picture.height() % cellHeight != 0) {
    return false;
  }
  const ScreenSize size{picture.width() / cellWidth, picture.height() / cellHeight};
  // cellconv doubles only 40 columns, and draws 8-row glyphs only for 43 and 50 rows.
  const bool shortRows = size == ScreenSize{80, 43} || size == ScreenSize{80, 50};
  if ((geometry.doubled && size.columns != 40) ||
      (geometry.height == kShortGlyphHeight) != shortRows || size.cells() > kLargestPictureCells) {
    return false;
  }
  const std::map<GlyphRows, std::uint8_t> known = patterns(glyphs, geometry.glyphColumns);
  Screen read = Screen::blank(size);
  std::vector<std::uint8_t> rgb(3 * std::size_t{picture.width()} * cellHeight);
  std::vector<int> colours(std::size_t{picture.width()} * cellHeight);
  bool brightBackground = false;
  for (std::uint32_t row = 0; row < size.rows; ++row) {
    for (std::uint32_t y = 0; y < cellHeight; ++y) {
      picture.row(row * cellHeight + y, &rgb[3 * std::size_t{picture.width()} * y]);
    }
    for (std::size_t at = 0; at < colours.size(); ++at) {
      colours[at] = vgaColour(&rgb[3 * at]);
      if (colours[at] < 0) {
        return false;
      }
    }
    for (std::uint32_t column = 0; column < size.columns; ++column) {
      // The cell's first colour lights the pixels of `rows`; the other, if any, is `other`.
      const int first = colours[std::size_t{column} * cellWidth];
      int other = -1;
      GlyphRows rows{};
      for (std::uint32_t y = 0; y < cellHeight; ++y) {
        const std::size_t lineStart = std::size_t{y} * picture.width();
        const int* line = colours.data() + lineStart + std::size_t{column} * cellWidth;
        for (std::uint32_t x = 0; x < geometry.glyphColumns; ++x) {
          const std::uint32_t at = geometry.doubled ? 2 * x : x;
          if (geometry.doubled && line[at] != line[at + 1]) {
            return false;
          }
          if (line[at] == first) {
            rows[y] |= static_cast<std::uint16_t>(1U << x);
          } else if (other < 0 || line[at] == other) {
            other = line[at];
          } else {
            return false;
          }
        }
      }
      std::uint8_t character = ' ';
      int foreground = 0;
      int background = first;
      if (other < 0) {
        // One colour: a space on it, or a full block of it where backgrounds are dark.
        if (first >= 8) {
          character = 0xDB;
          foreground = first;
          background = 0;
        }
      } else {
        GlyphRows inverse{};
        const auto keep = static_cast<std::uint16_t>((1U << geometry.glyphColumns) - 1);
        for (std::uint32_t y = 0; y < cellHeight; ++y) {
          inverse[y] = static_cast<std::uint16_t>(~rows[y] & keep);
        }
        const auto lit = known.find(rows);
        const auto unlit = known.find(inverse);
        // The glyph drawn in the first colour, or in the other; a dark background first.
        if (lit != known.end() && (other < 8 || unlit == known.end())) {
          character = lit->second;
          foreground = first;
          background = other;
        } else if (unlit != known.end()) {
          character = unlit->second;
          foreground = other;
          background = first;
        } else {
          return false;
        }
      }
      brightBackground = brightBackground || background >= 8;
      // cppcheck-suppress redundantInitialization ; a pointer to the cell, written through below
      std::uint8_t* cell = &read.cells[2 * (std::size_t{row} * size.columns + column)];
      cell[0] = character;
      cell[1] = static_cast<std::uint8_t>(background << 4 | foreground);
    }
  }
  read.iceColors = brightBackground;
  *screen = std::move(read);
  return true;
}

}  // namespace

bool readExactScreen(const DecodedPicture& picture, const VgaGlyphs& tall, const VgaGlyphs* shortGlyphs,
                     Screen* screen, std::string* how) {
  for (const Geometry& geometry : kGeometries) {
    const VgaGlyphs* glyphs = geometry.height == kShortGlyphHeight ? shortGlyphs : &tall;
    if (glyphs != nullptr && readAs(picture, *glyphs, geometry, screen)) {
      const std::uint32_t width = geometry.glyphColumns * (geometry.doubled ? 2 : 1);
      *how = std::to_string(width) + " x " + std::to_string(geometry.height) + " pixels";
      return true;
    }
  }
  return false;
}
