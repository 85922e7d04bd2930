// The text screen closest to a picture fitted to its pixel box: for every cell the character,
// foreground and background whose glyph, drawn as VGA text mode draws it (9 pixels across, the
// ninth column included; 18 at 40 columns, each pixel doubled), is nearest to the picture's
// pixels there, by the squared distance of their colours summed over the cell, in the space
// of cielab.hpp's searchSpace(): CIELAB with its chroma counted as CIEDE2000 counts it and its
// lightness steeper in the dark.
//
// For one glyph that error splits in two: the foreground's over the pixels the glyph lights
// and the background's over the others, each depending only on the sum of those pixels'
// coordinates (the sum of their squared norms is the same for every choice). So each glyph's
// best colours cost a few products once its two sums are known, and the sums come from
// per-row tables of the cell's pixels (the 9-pixel row split into 5 and 4).
//
// The cells go row by row: a row of cells is chosen from its band of pixels, so that a tall
// picture needs no more memory than a band. Then, unless error carrying is off, a second stage
// (viewed_search.hpp) changes cells where the screen seen from a distance comes closer to the
// picture seen the same way; it keeps a strip of rows and the few best choices of each cell.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "convert/viewed_search.hpp"
#include "formats/picture/vga_glyphs.hpp"
#include "formats/screen/screen.hpp"

enum class GlyphChoice {
  kAll,     // the 256 characters of code page 437
  kBlocks,  // space, █ ▀ ▄ ▌ ▐ and the shades ░ ▒ ▓, which stay easy to edit
  kAscii,   // the printable ASCII characters, space to ~
};

struct ClosestScreenOptions {
  // Backgrounds of all 16 colours (attribute bit 7 a bright background), not 8.
  bool iceColors = false;
  GlyphChoice glyphs = GlyphChoice::kAll;
  // Whether the cells, once each is chosen on its own, are changed where the screen as the eye
  // sees it then comes closer to the picture (viewed_search.hpp); else each cell is the exact
  // minimum of its own error.
  bool carryError = true;
};

// The characters `choice` offers, in the order that wins a tie: the plainest first.
std::vector<std::uint8_t> charactersOf(GlyphChoice choice);

// A colour in CIELAB (D65): lightness 0-100 and the two opponent axes.
struct Lab {
  double lightness = 0;
  double a = 0;
  double b = 0;
};

// An sRGB colour, 0-255 a channel, in CIELAB.
Lab labOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

class ClosestScreen {
 public:
  // The search for a screen of `columns` cells across, each `pixelsAcross` pixels wide (9, or
  // 18 at 40 columns) and `glyphs.height` high.
  ClosestScreen(const VgaGlyphs& glyphs, std::uint32_t columns, std::uint32_t pixelsAcross,
                const ClosestScreenOptions& options);

  // The cells of `screen`'s row `row` from the band of pixels it covers: columns x
  // pixelsAcross pixels across, glyphs.height rows, red, green and blue a byte each. Rows come
  // in order, top to bottom; with error carrying, the cells of rows before may still change,
  // and all are final when the screen's last row has come.
  void chooseRow(const std::uint8_t* rgb, std::uint32_t row, Screen* screen);

 private:
  struct Candidate {
    std::uint8_t character;
    std::array<std::uint16_t, kTallGlyphHeight> rows;
    int lit;  // pixels of the glyph's 9-pixel rows that show the foreground
  };
  // Colour index by attribute colour, L a b and the squared norm.
  struct Colour {
    double lightness;
    double a;
    double b;
    double norm;
  };

  // The cell's best character and attribute, then its next best alternatives (each character
  // in its own best colours), kCellAlternatives in all.
  void chooseCell(std::uint32_t column, CellChoice* alternatives);

  int height_;
  std::uint32_t columns_;
  std::uint32_t pixelsAcross_;
  ClosestScreenOptions options_;
  std::vector<Candidate> candidates_;
  std::array<Colour, 16> colours_{};
  // The band's pixels in the search space, a glyph column each (the two pixels of a doubled one
  // summed).
  std::vector<Lab> band_;
  std::array<double, 256> linear_{};
  const VgaGlyphs& glyphs_;
  std::vector<CellChoice> alternatives_;
  std::unique_ptr<ViewedSearch> viewed_;
};
