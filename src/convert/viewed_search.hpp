// The second stage of the search for the screen closest to a picture: where the cells chosen
// one at a time leave the picture's colours short, change them so that the screen, as the eye
// sees it from a normal distance, comes closer to the picture seen the same way.
//
// Both are seen through a blur in linear light (a Gaussian of 0.1875 cell widths) and then
// compared in CIELAB. The screen's blurred picture is a sum over its cells, each cell adding
// its background times the blurred cell plus the difference of its colours times its blurred
// glyph, so a change of one cell changes the sum by a few precomputed tables. What a change
// costs has three parts:
// - the colour error: over the blurred pixels, the squared difference in CIELAB, weighted as
//   CIEDE2000 weighs lightness, chroma and hue near the picture's colour there;
// - the structure error: how much the screen's blurred lightness differs from the picture's in
//   local mean and in local pattern, as the structural similarity index measures it (a window
//   of 1.5 pixels): each pixel's share of the difference's local variance over the picture's
//   own local variance (so that a pattern added where the picture is smooth weighs most), and
//   of its local mean's square over the picture's local brightness. Without iCE colours the
//   pattern weighs up to three times more where the picture is pale: there only a bright
//   foreground over a darker background mixes a colour, and each glyph's ninth column shows
//   the background. Where the picture is colourful it weighs more too: its colour is mixed
//   from two of VGA's saturated ones, whose lightnesses differ;
// - from the second pass on, the coarse structure error (CoarseStructure): how much each
//   cell's mean lightness error stands out from its neighbours', which is what a dither leaves
//   seen from far, where one area is drawn plain and the next dithered.
// The eye mixes a dither of two colours into a third, which lowers the colour error; the
// dither's pattern raises the structure error where the picture is smooth. Weighing the two
// tells, cell by cell, where dithering pays. A cell whose picture is flat (no channel moving
// by more than one level over the cell and as far as its blur reaches) keeps its own best
// cell: a flat picture stays flat.
//
// Each cell tries a few alternatives: the characters that fitted it best on its own, each in
// its own best colours, and the mixes (a shade ░ ▒ ▓, a full block or a space in any pair of
// colours) whose average colour is nearest to the cell's; a cell takes the one that lowers
// the sum of the errors most; two more passes try again the cells around those that changed.
// The errors are summed over every other pixel of every other row, which
// the blur makes smooth enough to tell the same story four times cheaper.
//
// The screen goes by strips of rows, each worked on with a row or two around it as they stand,
// so that a tall picture needs no more memory than a strip.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/picture/vga_glyphs.hpp"
#include "formats/screen/screen.hpp"

// A cell's character and attribute (background << 4 | foreground).
struct CellChoice {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0;
  bool operator==(const CellChoice&) const = default;
};

// How many alternatives the first stage hands over for each cell, its own choice first.
inline constexpr std::size_t kCellAlternatives = 4;

class ViewedSearch {
 public:
  // For a screen of `size`, cells `pixelsAcross` pixels wide (9, or 18 doubled) and
  // glyphs.height high, with the characters `characters` (in the order that wins a tie).
  ViewedSearch(const VgaGlyphs& glyphs, const std::vector<std::uint8_t>& characters,
               ScreenSize size, std::uint32_t pixelsAcross, bool iceColors);

  // The pixels of screen row `row` (its band: size.columns x pixelsAcross across, RGB) and the
  // alternatives of each of its cells, kCellAlternatives a cell (the first the cell's choice,
  // already in `screen`; a repeat of the first where there are fewer). Rows come in order, and
  // cells of the rows before may change until the last row has come.
  void addRow(const std::uint8_t* rgb, std::uint32_t row, const std::vector<CellChoice>& alternatives,
              Screen* screen);

 private:
  struct Strip;

  // A candidate shape and colours as the refinement tries them.
  struct Trial {
    std::uint16_t shape;  // index into shapes_
    std::uint8_t foreground;
    std::uint8_t background;
    bool operator==(const Trial&) const = default;
  };

  void refine(std::uint32_t first, std::uint32_t end, Screen* screen);
  [[nodiscard]] std::uint16_t shapeOf(std::uint8_t character) const;
  void mixesFor(const std::uint8_t* band, std::uint32_t column, Trial* into) const;

  ScreenSize size_;
  std::uint32_t across_;
  std::uint32_t height_;
  bool ice_;
  int radius_;         // the viewing blur's reach, in pixels
  std::vector<float> kernel_;  // its weights, -radius_..radius_
  // Subgrid footprint of a cell: rows and columns (by the cell's left edge's parity).
  int footTop_ = 0;
  int footRows_ = 0;
  std::array<int, 2> footLeft_{};
  std::array<int, 2> footColumns_{};
  // The cell of each footprint row and column (by parity), from the cell's own, and how many
  // cells a footprint reaches beyond its own.
  std::vector<int> footRowCell_;
  std::array<std::vector<int>, 2> footColumnCell_;
  int reachRows_ = 0;
  int reachColumns_ = 0;
  // Distinct shapes offered: the character written for each, and per parity the blurred glyph
  // (footRows_ x footColumns_[parity], row by row); shape 0 is the whole cell.
  std::vector<std::uint8_t> shapeCharacter_;
  std::array<std::vector<float>, 2> blurred_;
  std::size_t footprint_ = 0;  // floats per blurred shape (the larger parity's size)
  std::array<std::uint16_t, 256> shapeByCharacter_{};
  // Mixes offered: shape, colours and their average colour in Lab.
  struct Mix {
    Trial trial;
    float lightness;
    float a;
    float b;
  };
  std::vector<Mix> mixes_;
  // Rows received and not yet final: their bands and trials.
  std::uint32_t firstHeld_ = 0;
  std::uint32_t nextStrip_ = 0;
  std::vector<std::vector<std::uint8_t>> bands_;
  std::vector<std::vector<Trial>> trials_;
  std::vector<bool> flat_;  // by cell of the held rows
};
