/*
 * Chooses for each cell of a text screen the glyph and two colours that draw its part of a picture
 * with the least squared error in searchSpace's coordinates. The constructor prepares what all
 * rows share: the distinct glyphs, the palette in that space and a table of linear light.
 * chooseRow sums one row's pixels into a band, has chooseCell rank the best few choices of each
 * column, and writes the first to the screen. With carryError set, the ranked choices then go to a
 * ViewedSearch, made at the first such row and kept for later ones.
 */
#include "convert/closest_screen.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "convert/cielab.hpp"
#include "formats/screen/vga_palette.hpp"

namespace {

Lab labOfLinear(double red, double green, double blue) {
  return labOfLinearLight<Lab>(red, green, blue, labCurve);
}

// Errors that differ by less than this share of them are equal: the earlier glyph keeps it.
constexpr double kTie = 1e-9;

// Splitting a row of 9 pixels into 5 and 4 needs 32 + 16 = 48 sums, where a table of whole rows
// would need 512.
constexpr unsigned kLowBits = 5;
constexpr unsigned kLowPatterns = 1U << kLowBits;
constexpr unsigned kHighPatterns = 1U << (kGlyphWidth - kLowBits);

// The sums of a row's pixels for every pattern of its first 5 columns, and of its last 4.
struct RowSums {
  std::array<Lab, kLowPatterns> low;
  std::array<Lab, kHighPatterns> high;
};

// `sum` and `sumBefore` may be the same object: the new value is complete before it is assigned.
void addTo(Lab& sum, const Lab& sumBefore, const Lab& pixel) {
  sum = {sumBefore.lightness + pixel.lightness, sumBefore.a + pixel.a, sumBefore.b + pixel.b};
}

}  // namespace

// The order counts: among glyphs that tie or draw alike the earlier one is kept, so the space and
// the blocks come before the rest.
std::vector<std::uint8_t> charactersOf(GlyphChoice choice) {
  std::vector<std::uint8_t> characters{' ', 0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2};
  if (choice == GlyphChoice::kBlocks) {
    return characters;
  }
  // Leaves just the space; the loop then adds the 94 printable characters from 0x21 to 0x7E, 95 in
  // all.
  if (choice == GlyphChoice::kAscii) {
    characters.resize(1);
  }
  for (int character = 0; character < 256; ++character) {
    const bool ascii = character > ' ' && character < 0x7F;
    if ((choice == GlyphChoice::kAll || ascii) &&
        std::find(characters.begin(), characters.end(), character) == characters.end()) {
      characters.push_back(static_cast<std::uint8_t>(character));
    }
  }
  return characters;
}

Lab labOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return labOfLinear(linearLight(red), linearLight(green), linearLight(blue));
}

ClosestScreen::ClosestScreen(const VgaGlyphs& glyphs, std::uint32_t columns,
                             std::uint32_t pixelsAcross, const ClosestScreenOptions& options)
    : height_(glyphs.height),
      columns_(columns),
      pixelsAcross_(pixelsAcross),
      options_(options),
      glyphs_(glyphs) {
  // Characters that draw alike are one candidate: the first offered.
  std::map<std::array<std::uint16_t, kTallGlyphHeight>, bool> seen;
  // Rows below the font's height are cleared first, so that leftovers there cannot make two equal
  // glyphs look different or add to the count of lit pixels.
  for (const std::uint8_t character : charactersOf(options.glyphs)) {
    std::array<std::uint16_t, kTallGlyphHeight> rows = glyphs.rows[character];
    std::fill(rows.begin() + height_, rows.end(), std::uint16_t{0});
    if (seen.emplace(rows, true).second) {
      int lit = 0;
      for (const std::uint16_t row : rows) {
        lit += std::popcount(row);
      }
      candidates_.push_back({character, rows, lit});
    }
  }
  for (std::size_t n = 0; n < kVgaPalette.size(); ++n) {
    const Rgb& vga = kVgaPalette[n];
    const Lab lab =
        searchSpace(labOf(static_cast<std::uint8_t>(vga.red), static_cast<std::uint8_t>(vga.green),
                          static_cast<std::uint8_t>(vga.blue)));
    // The fourth value is the squared length |c|^2, which chooseCell needs for each glyph and
    // colour.
    colours_[n] = {lab.lightness, lab.a, lab.b,
                   lab.lightness * lab.lightness + lab.a * lab.a + lab.b * lab.b};
  }
  for (int level = 0; level < 256; ++level) {
    linear_[static_cast<std::size_t>(level)] = linearLight(level);
  }
  band_.resize(std::size_t{columns} * kGlyphWidth * static_cast<std::size_t>(height_));
  alternatives_.resize(std::size_t{columns} * kCellAlternatives);
}

// `rgb` points at this row of cells alone: height_ lines of columns_ times pixelsAcross_ pixels,
// three bytes each.
void ClosestScreen::chooseRow(const std::uint8_t* rgb, std::uint32_t row, Screen* screen) {
  // The band in the search space, a glyph column each; a pixel's colour is worked out once for a
  // run of equal pixels, as pictures fitted to a box have (the bars around them, flat areas).
  const std::size_t across = std::size_t{columns_} * pixelsAcross_;
  // pixelsAcross_ must be a multiple of the glyph's width: with 18, pixels 0 and 1 of a cell both
  // go to glyph column 0.
  const std::uint32_t perGlyphColumn = pixelsAcross_ / kGlyphWidth;
  // A packed pixel fills only 24 bits, so this start value equals none and the first pixel is
  // always worked out.
  std::uint32_t previous = std::numeric_limits<std::uint32_t>::max();
  Lab previousLab;
  for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
    for (std::size_t x = 0; x < across; ++x) {
      const std::uint8_t* pixel = rgb + 3 * (y * across + x);
      const std::uint32_t packed =
          std::uint32_t{pixel[0]} << 16U | std::uint32_t{pixel[1]} << 8U | pixel[2];
      if (packed != previous) {
        previous = packed;
        previousLab =
            searchSpace(labOfLinear(linear_[pixel[0]], linear_[pixel[1]], linear_[pixel[2]]));
      }
      Lab& into = band_[y * columns_ * kGlyphWidth + x / perGlyphColumn];
      // The first pixel overwrites what the previous row left in the band. The entry holds a sum,
      // not a mean; chooseCell weighs its counts to match.
      if (x % perGlyphColumn == 0) {
        into = previousLab;
      } else {
        addTo(into, into, previousLab);
      }
    }
  }
  for (std::uint32_t column = 0; column < columns_; ++column) {
    CellChoice* alternatives = &alternatives_[column * kCellAlternatives];
    chooseCell(column, alternatives);
    // cppcheck-suppress redundantInitialization ; a pointer to the cell, written through below
    std::uint8_t* cell = &screen->cells[2 * (std::size_t{row} * screen->size.columns + column)];
    cell[0] = alternatives[0].character;
    cell[1] = alternatives[0].attribute;
  }
  if (options_.carryError) {
    if (!viewed_) {
      viewed_ = std::make_unique<ViewedSearch>(glyphs_, charactersOf(options_.glyphs), screen->size,
                                               pixelsAcross_, options_.iceColors);
    }
    // By now the screen holds the first choice of each cell in this row, and `alternatives_` the
    // ranked ones.
    viewed_->addRow(rgb, row, alternatives_, screen);
  }
}

// Fills all kCellAlternatives places for one column, best first, from the band that chooseRow has
// just summed.
void ClosestScreen::chooseCell(std::uint32_t column, CellChoice* alternatives) {
  std::array<RowSums, kTallGlyphHeight> sums{};
  Lab total;
  for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
    const Lab* pixels = &band_[(y * columns_ + column) * kGlyphWidth];
    RowSums& row = sums[y];
    for (unsigned pattern = 1; pattern < kLowPatterns; ++pattern) {
      // Clearing the lowest set bit gives a smaller pattern already summed, so each costs one
      // addition: 00110 is the sum of 00100 plus pixel 1. Pattern 0 stays zero.
      addTo(row.low[pattern], row.low[pattern & (pattern - 1)], pixels[std::countr_zero(pattern)]);
    }
    for (unsigned pattern = 1; pattern < kHighPatterns; ++pattern) {
      addTo(row.high[pattern], row.high[pattern & (pattern - 1)],
            pixels[kLowBits + static_cast<unsigned>(std::countr_zero(pattern))]);
    }
    addTo(total, total, row.low[kLowPatterns - 1]);
    addTo(total, total, row.high[kHighPatterns - 1]);
  }
  const std::uint32_t perGlyphColumn = pixelsAcross_ / kGlyphWidth;
  // Each glyph pixel stands for this many picture pixels, since the band holds their sums.
  const double weight = perGlyphColumn;
  const int cellPixels = kGlyphWidth * height_;
  // Without iceColors only colours 0 to 7 can be a background, which keeps the attribute's top bit
  // clear.
  const std::size_t backgrounds = options_.iceColors ? 16 : 8;
  // The best few so far, best first; a later glyph goes after those it only ties.
  std::array<double, kCellAlternatives> errors{};
  std::size_t kept = 0;
  for (const Candidate& candidate : candidates_) {
    Lab lit;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
      const unsigned pattern = candidate.rows[y];
      const Lab& low = sums[y].low[pattern & (kLowPatterns - 1)];
      const Lab& high = sums[y].high[pattern >> kLowBits];
      lit = {lit.lightness + low.lightness + high.lightness, lit.a + low.a + high.a,
             lit.b + low.b + high.b};
    }
    // The unlit pixels are the rest of the cell, so they need no second pass over the rows.
    const Lab unlit{total.lightness - lit.lightness, total.a - lit.a, total.b - lit.b};
    const double litCount = weight * candidate.lit;
    const double unlitCount = weight * (cellPixels - candidate.lit);
    // Each colour's share of the error, less what is the same for all: n |c|^2 - 2 c . sum.
    double foregroundError = std::numeric_limits<double>::infinity();
    std::size_t foreground = 0;
    double backgroundError = std::numeric_limits<double>::infinity();
    std::size_t background = 0;
    for (std::size_t n = 0; n < colours_.size(); ++n) {
      const Colour& colour = colours_[n];
      const double onLit = litCount * colour.norm - 2 * (colour.lightness * lit.lightness +
                                                         colour.a * lit.a + colour.b * lit.b);
      // Strictly less, so the lower colour number wins a tie. A glyph with no lit pixels scores 0
      // for every colour and gets foreground 0.
      if (onLit < foregroundError) {
        foregroundError = onLit;
        foreground = n;
      }
      if (n < backgrounds) {
        const double onUnlit =
            unlitCount * colour.norm -
            2 * (colour.lightness * unlit.lightness + colour.a * unlit.a + colour.b * unlit.b);
        if (onUnlit < backgroundError) {
          backgroundError = onUnlit;
          background = n;
        }
      }
    }
    // A glyph in one colour on the same draws as a space does: rounding must not let it win.
    const double error = foregroundError + backgroundError;
    std::size_t at = kept;
    // The errors leave out the pixels' own squares and can be negative, hence the absolute value;
    // the 1 keeps a margin near zero. Against -100, a new error must be lower by more than about
    // 1.01e-7.
    while (at > 0 && error < errors[at - 1] - kTie * (std::abs(errors[at - 1]) + 1)) {
      --at;
    }
    // The list is full and this glyph beats none of it.
    if (at == kCellAlternatives) {
      continue;
    }
    // Shifts the worse entries down one place; when the list is full, the last drops out.
    const std::size_t last = std::min(kept, kCellAlternatives - 1);
    for (std::size_t n = last; n > at; --n) {
      errors[n] = errors[n - 1];
      alternatives[n] = alternatives[n - 1];
    }
    errors[at] = error;
    // Background 1 with foreground 15 gives 0x1F.
    alternatives[at] = {candidate.character,
                        static_cast<std::uint8_t>(background << 4U | foreground)};
    kept = std::min(kept + 1, kCellAlternatives);
  }
  // With fewer glyphs than places, the best fills the rest, so no stale entry of an earlier row
  // remains. The space is always a candidate, so entry 0 exists.
  for (std::size_t n = kept; n < kCellAlternatives; ++n) {
    alternatives[n] = alternatives[0];
  }
}
