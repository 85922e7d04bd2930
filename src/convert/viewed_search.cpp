#include "convert/viewed_search.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "convert/cielab.hpp"
#include "convert/coarse_structure.hpp"
#include "formats/screen/vga_palette.hpp"

namespace {

// The viewing blur: sigma in cell widths (1.69 pixels at 9 a cell), and how far it reaches.
constexpr double kBlurPerCellWidth = 0.1875;
constexpr double kBlurReach = 2.5;  // sigmas
// The structural similarity index's window (sigma 1.5 pixels: 0.75 points of the subgrid of
// every other pixel), its constants for lightness 0-100, and how the structure error weighs
// against the colour error, its local-mean part against its pattern part.
constexpr float kWindowSigma = 0.75F;
constexpr int kWindowRadius = 2;  // the window's unrolled kernels have 5 taps
constexpr float kC1 = 1.0F;
constexpr float kC2 = 9.0F;
constexpr float kStructureWeight = 200.0F;
constexpr float kMeanWeight = 3.0F;
// Without iCE colours a background is one of the eight dark ones, so a pale colour between
// VGA's is mixed from a bright foreground over a darker background, and every shade's ninth
// column shows that background: a stripe in every cell that the viewing blur keeps. There the
// pattern weighs more, rising from lightness kPaleFrom to (1 + kPaleWeight) times at white.
constexpr float kPaleFrom = 60.0F;
constexpr float kPaleWeight = 2.0F;
// VGA's colours are greys and full, saturated hues, so a colourful picture is far from all of
// them, and its colour is mixed from two whose lightnesses differ: a pattern in lightness, which
// is what the eye takes for texture. There the pattern weighs more too, rising with the
// picture's chroma to (1 + the weight) times at kColourfulChroma. With iCE colours the bright
// backgrounds offer many more such mixes, and it weighs more still (measured: the weights that
// keep a smooth colourful picture's structure, and its colour error at half of a flat screen's).
constexpr float kColourfulChroma = 30.0F;
constexpr float kColourfulWeight = 1.5F;
constexpr float kColourfulWeightIce = 4.0F;
// The mixes each cell tries beside its own alternatives; the passes at most; rows a strip.
constexpr std::size_t kMixAlternatives = 4;
constexpr std::size_t kTrials = kCellAlternatives + kMixAlternatives;
constexpr int kMostPasses = 3;
constexpr std::uint32_t kStripRows = 16;
// The coarse structure's weight against the structure error's, its Gaussian's sigma in pixels,
// and the pass from which it counts: the first pass mixes the colours as the finer errors ask,
// the later ones even out what that leaves cell to cell. (Counted from the first, it keeps
// cells as the first stage chose them, since a single cell's change stands out from cells
// that have not changed yet, where a whole area's would not.)
constexpr float kCoarseWeight = 0.75F;
constexpr float kCoarsePixels = 24.0F;
constexpr int kCoarseFromPass = 1;
// A trial left out.
constexpr std::uint16_t kNoShape = 0xFFFF;
// A change must lower the error by this much to be taken: no churn on rounding.
constexpr float kLeast = 1e-3F;

// `value` / `by` rounded down, for `by` > 0.
int floorDivide(int value, int by) { return value >= 0 ? value / by : -((by - 1 - value) / by); }
int floorHalf(int value) { return floorDivide(value, 2); }
int ceilHalf(int value) { return floorHalf(value + 1); }

float linearLevel(int level) { return static_cast<float>(linearLight(level)); }

// An index worked out in int, whose terms may be negative though it is not.
std::size_t toIndex(int value) { return static_cast<std::size_t>(value); }

struct LabF {
  float lightness;
  float a;
  float b;
};

// Light below 0 (a rounding) or above 1 is read as 0 or 1 by the curve.
[[gnu::always_inline]] inline LabF labOfLinear(float red, float green, float blue) {
  return labOfLinearLight<LabF>(red, green, blue, [](float ratio) { return quickLabCurve(ratio); });
}

// CIEDE2000's weights near a colour, as a quadratic form of the differences in L, a and b:
// lightness by S_L, chroma by S_C and hue by S_H, the a axis stretched by 1 + G for greyish
// colours (the form leaves out the hue rotation term, which matters only among blues).
struct ColourForm {
  float lightness;
  float aa;
  float ab;
  float bb;
};

// The colour error of a difference in lightness, a and b, weighed by `form`.
float formError(const ColourForm& form, float dl, float da, float db) {
  return form.lightness * dl * dl + form.aa * da * da + 2 * form.ab * da * db + form.bb * db * db;
}

ColourForm colourFormAt(const LabF& colour) {
  const double stretch = greyStretch(std::hypot(double{colour.a}, double{colour.b}));
  const double a1 = colour.a * stretch;
  const double chroma1 = std::hypot(a1, static_cast<double>(colour.b));
  const double away = colour.lightness - 50.0;
  const double sl = 1 + 0.015 * away * away / std::sqrt(20 + away * away);
  const double sc = 1 + 0.045 * chroma1;
  const double sh = 1 + 0.015 * chroma1;
  // The unit chroma direction (any, for a grey).
  const double ca = chroma1 > 1e-6 ? a1 / chroma1 : 1.0;
  const double sa = chroma1 > 1e-6 ? colour.b / chroma1 : 0.0;
  const double wc = 1 / (sc * sc);
  const double wh = 1 / (sh * sh);
  return {static_cast<float>(1 / (sl * sl)),
          static_cast<float>(stretch * stretch * (wc * ca * ca + wh * sa * sa)),
          static_cast<float>(stretch * (wc - wh) * ca * sa),
          static_cast<float>(wc * sa * sa + wh * ca * ca)};
}

std::vector<float> gaussian(double sigma, int radius) {
  std::vector<float> weights;
  double sum = 0;
  for (int d = -radius; d <= radius; ++d) {
    sum += std::exp(-0.5 * d * d / (sigma * sigma));
  }
  for (int d = -radius; d <= radius; ++d) {
    weights.push_back(static_cast<float>(std::exp(-0.5 * d * d / (sigma * sigma)) / sum));
  }
  return weights;
}

const std::vector<float>& windowKernel() {
  static const std::vector<float> kernel = gaussian(kWindowSigma, kWindowRadius);
  return kernel;
}

// The window's blur along `lines` lines of `length` points, one after the other; zero beyond a
// line's ends.
void windowAcross(const float* in, float* out, int lines, int length) {
  const std::vector<float>& k = windowKernel();
  for (int line = 0; line < lines; ++line) {
    const float* from = in + static_cast<std::ptrdiff_t>(line) * length;
    float* to = out + static_cast<std::ptrdiff_t>(line) * length;
    for (int x = 0; x < length; ++x) {
      float sum = 0;
      if (x >= kWindowRadius && x + kWindowRadius < length) {
        // The kernel is symmetric: its weights by distance, on both sides at once.
        sum = k[2] * from[x] + k[1] * (from[x - 1] + from[x + 1]) + k[0] * (from[x - 2] + from[x + 2]);
      } else {
        for (int d = std::max(-kWindowRadius, -x); d <= std::min(kWindowRadius, length - 1 - x); ++d) {
          sum += k[toIndex(d + kWindowRadius)] * from[x + d];
        }
      }
      to[x] = sum;
    }
  }
}

// The window's blur down the columns of `in` (rows x columns, row by row), a row at a time, so
// that its loops run along the rows; zero above the first row and below the last.
void windowDown(const float* in, float* out, int rows, int columns) {
  const std::vector<float>& k = windowKernel();
  const auto line = [&](int y) { return in + static_cast<std::ptrdiff_t>(y) * columns; };
  for (int y = 0; y < rows; ++y) {
    float* to = out + static_cast<std::ptrdiff_t>(y) * columns;
    if (y >= kWindowRadius && y + kWindowRadius < rows) {
      const float* up2 = line(y - 2);
      const float* up1 = line(y - 1);
      const float* here = line(y);
      const float* down1 = line(y + 1);
      const float* down2 = line(y + 2);
      for (int x = 0; x < columns; ++x) {
        to[x] = k[2] * here[x] + k[1] * (up1[x] + down1[x]) + k[0] * (up2[x] + down2[x]);
      }
    } else {
      std::fill(to, to + columns, 0.0F);
      for (int d = std::max(-kWindowRadius, -y); d <= std::min(kWindowRadius, rows - 1 - y); ++d) {
        const float* from = line(y + d);
        for (int x = 0; x < columns; ++x) {
          to[x] += k[toIndex(d + kWindowRadius)] * from[x];
        }
      }
    }
  }
}

// `out` = the window's blur of `in` (rows x columns, row by row), across and then down;
// `scratch` holds the first pass; `in` is zero on the rows outside [first, end).
void windowBlur(const float* in, int rows, int columns, float* scratch, float* out, int first = 0,
                int end = -1) {
  end = end < 0 ? rows : end;
  std::fill(scratch, scratch + static_cast<std::ptrdiff_t>(first) * columns, 0.0F);
  std::fill(scratch + static_cast<std::ptrdiff_t>(end) * columns,
            scratch + static_cast<std::ptrdiff_t>(rows) * columns, 0.0F);
  windowAcross(in + static_cast<std::ptrdiff_t>(first) * columns,
               scratch + static_cast<std::ptrdiff_t>(first) * columns, end - first, columns);
  windowDown(scratch, out, rows, columns);
}

std::array<float, 256> linearTable() {
  std::array<float, 256> table{};
  for (int level = 0; level < 256; ++level) {
    table[static_cast<std::size_t>(level)] = linearLevel(level);
  }
  return table;
}

const std::array<float, 256>& linear() {
  static const std::array<float, 256> table = linearTable();
  return table;
}

struct Colour3 {
  float red;
  float green;
  float blue;
};

Colour3 vgaLinear(std::size_t n) {
  const Rgb& c = kVgaPalette[n];
  const auto& lin = linear();
  return {lin[static_cast<std::size_t>(c.red)], lin[static_cast<std::size_t>(c.green)],
          lin[static_cast<std::size_t>(c.blue)]};
}

// A cell's footprint as it stands, point by point (row by row of the subgrid): the screen's
// blurred light without the cell, the picture's colour, its colour error's weights and the
// pattern weight, the errors, and 1 on the screen's held pixels; off them every field is 0,
// `inside` too.
struct Footprint {
  explicit Footprint(std::size_t size) {
    for (auto* v : fields()) {
      v->assign(size, 0.0F);
    }
  }
  void clear(std::size_t points) {
    for (auto* v : fields()) {
      std::fill_n(v->begin(), points, 0.0F);
    }
  }
  std::vector<float> red, green, blue;
  std::vector<float> lightness, a, b;
  std::vector<float> formLightness, formAa, formAb, formBb;
  std::vector<float> colourError, lightnessError, patternWeight;
  std::vector<float> inside;

 private:
  std::array<std::vector<float>*, 14> fields() {
    return {&red, &green, &blue, &lightness, &a, &b, &formLightness, &formAa, &formAb, &formBb,
            &colourError, &lightnessError, &patternWeight, &inside};
  }
};

// What a trial makes of a footprint, point by point: the colour error and the lightness error,
// their changes, and the pattern part's change.
struct TrialErrors {
  explicit TrialErrors(std::size_t size)
      : colour(size), lightnessError(size), colourDelta(size), change(size), patternDelta(size) {}
  std::vector<float> colour, lightnessError, colourDelta, change, patternDelta;
};

// The footprint's arrays never overlap; told so, g++ vectorises its loop (clang, which builds
// only the fuzz targets here, is left to its own checks).
#if defined(__GNUC__) && !defined(__clang__)
#define FOOTPRINT_POINTS _Pragma("GCC ivdep")
#else
#define FOOTPRINT_POINTS
#endif

// The errors over the first `points` of `here` with a cell drawn there: `background` over the
// blurred cell `cell`, and `background` + `difference` over the blurred glyph `glyph`.
void tryFootprint(const Footprint& here, const float* cell, const float* glyph, Colour3 background,
                  Colour3 difference, std::size_t points, TrialErrors* out) {
  const float* red = here.red.data();
  const float* green = here.green.data();
  const float* blue = here.blue.data();
  const float* lightness = here.lightness.data();
  const float* pictureA = here.a.data();
  const float* pictureB = here.b.data();
  const float* formL = here.formLightness.data();
  const float* formAa = here.formAa.data();
  const float* formAb = here.formAb.data();
  const float* formBb = here.formBb.data();
  const float* colourError = here.colourError.data();
  const float* lightnessError = here.lightnessError.data();
  const float* patternWeight = here.patternWeight.data();
  const float* inside = here.inside.data();
  float* colour = out->colour.data();
  float* newLightnessError = out->lightnessError.data();
  float* colourDelta = out->colourDelta.data();
  float* change = out->change.data();
  float* patternDelta = out->patternDelta.data();
  FOOTPRINT_POINTS
  for (std::size_t q = 0; q < points; ++q) {
    const float r = red[q] + background.red * cell[q] + difference.red * glyph[q];
    const float g = green[q] + background.green * cell[q] + difference.green * glyph[q];
    const float b = blue[q] + background.blue * cell[q] + difference.blue * glyph[q];
    const LabF lab = labOfLinear(r, g, b);
    const float dl = lab.lightness - lightness[q];
    const float e = formError(ColourForm{formL[q], formAa[q], formAb[q], formBb[q]}, dl, lab.a - pictureA[q],
                              lab.b - pictureB[q]);
    colour[q] = e;
    colourDelta[q] = e - colourError[q];
    newLightnessError[q] = dl;
    change[q] = inside[q] * (dl - lightnessError[q]);
    patternDelta[q] = patternWeight[q] * (dl * dl - lightnessError[q] * lightnessError[q]);
  }
}

}  // namespace

// The state of the rows worked on, on the subgrid of every other pixel of every other row,
// with a margin of zeros: the picture's blurred colours and their weights, the screen's
// blurred light, the errors per point and the window's blur of the lightness error.
struct ViewedSearch::Strip {
  int rows = 0;     // subgrid rows, margin included
  int columns = 0;  // subgrid columns, margin included
  int margin = 0;
  std::vector<float> lightness, a, b;             // the picture's, blurred
  std::vector<ColourForm> form;                   // colour error weights
  std::vector<float> inside;                      // 1 on the screen's held pixels, else 0
  std::vector<float> meanWeight, patternWeight;  // of the structure error's two sums
  std::vector<float> red, green, blue;            // the screen's, blurred, linear light
  std::vector<float> colourError, lightnessError, windowed;

  [[nodiscard]] std::size_t at(int y, int x) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(x);
  }
};

ViewedSearch::ViewedSearch(const VgaGlyphs& glyphs, const std::vector<std::uint8_t>& characters,
                           ScreenSize size, std::uint32_t pixelsAcross, bool iceColors)
    : size_(size),
      across_(pixelsAcross),
      height_(static_cast<std::uint32_t>(glyphs.height)),
      ice_(iceColors) {
  const double sigma = kBlurPerCellWidth * across_;
  radius_ = static_cast<int>(std::ceil(kBlurReach * sigma));
  kernel_ = gaussian(sigma, radius_);
  const int across = static_cast<int>(across_);
  const int high = static_cast<int>(height_);
  footTop_ = ceilHalf(-radius_);
  footRows_ = floorHalf(high + radius_ - 1) - footTop_ + 1;
  for (int parity = 0; parity < 2; ++parity) {
    footLeft_[static_cast<std::size_t>(parity)] = ceilHalf(parity - radius_);
    footColumns_[static_cast<std::size_t>(parity)] =
        floorHalf(parity + across + radius_ - 1) - footLeft_[static_cast<std::size_t>(parity)] + 1;
  }
  footprint_ = static_cast<std::size_t>(footRows_) *
               static_cast<std::size_t>(std::max(footColumns_[0], footColumns_[1]));
  // Each footprint row's and column's cell, from the cell's own: point (j, i) is pixel
  // 2 (footTop_ + j) down from the cell's top and 2 (footLeft_ + i) - parity across from its
  // left edge.
  for (int j = 0; j < footRows_; ++j) {
    footRowCell_.push_back(floorDivide(2 * (footTop_ + j), high));
    reachRows_ = std::max(reachRows_, std::abs(footRowCell_.back()));
  }
  for (int parity = 0; parity < 2; ++parity) {
    for (int i = 0; i < footColumns_[static_cast<std::size_t>(parity)]; ++i) {
      footColumnCell_[static_cast<std::size_t>(parity)].push_back(
          floorDivide(2 * (footLeft_[static_cast<std::size_t>(parity)] + i) - parity, across));
      reachColumns_ = std::max(reachColumns_, std::abs(footColumnCell_[static_cast<std::size_t>(parity)].back()));
    }
  }

  // Shape 0: the whole cell (█); then one shape for each distinct glyph offered.
  const auto rowsOf = [&](int character) {
    std::array<std::uint16_t, kTallGlyphHeight> rows = glyphs.rows[static_cast<std::size_t>(character)];
    std::fill(rows.begin() + high, rows.end(), std::uint16_t{0});
    return rows;
  };
  std::vector<std::array<std::uint16_t, kTallGlyphHeight>> shapeRows;
  std::array<std::uint16_t, kTallGlyphHeight> whole{};
  std::fill(whole.begin(), whole.begin() + high, static_cast<std::uint16_t>((1U << kGlyphWidth) - 1));
  shapeRows.push_back(whole);
  shapeCharacter_.push_back(0xDB);
  shapeByCharacter_.fill(0);
  for (const std::uint8_t character : characters) {
    const auto rows = rowsOf(character);
    const auto found = std::find(shapeRows.begin(), shapeRows.end(), rows);
    if (found == shapeRows.end()) {
      shapeByCharacter_[character] = static_cast<std::uint16_t>(shapeRows.size());
      shapeRows.push_back(rows);
      shapeCharacter_.push_back(character);
    } else {
      shapeByCharacter_[character] = static_cast<std::uint16_t>(found - shapeRows.begin());
    }
  }
  const int perColumn = across / kGlyphWidth;
  for (int parity = 0; parity < 2; ++parity) {
    const auto p = static_cast<std::size_t>(parity);
    std::vector<float>& blurred = blurred_[p];
    blurred.assign(shapeRows.size() * footprint_, 0.0F);
    std::vector<float> byRow(static_cast<std::size_t>(high * footColumns_[p]));
    for (std::size_t shape = 0; shape < shapeRows.size(); ++shape) {
      for (int v = 0; v < high; ++v) {
        for (int i = 0; i < footColumns_[p]; ++i) {
          const int px = 2 * (footLeft_[p] + i) - parity;  // relative to the cell's left edge
          float sum = 0;
          for (int u = std::max(0, px - radius_); u <= std::min(across - 1, px + radius_); ++u) {
            const unsigned glyphRow = shapeRows[shape][static_cast<std::size_t>(v)];
            if ((glyphRow >> static_cast<unsigned>(u / perColumn) & 1U) != 0) {
              sum += kernel_[toIndex(px - u + radius_)];
            }
          }
          byRow[toIndex(v * footColumns_[p] + i)] = sum;
        }
      }
      for (int j = 0; j < footRows_; ++j) {
        const int py = 2 * (footTop_ + j);
        for (int i = 0; i < footColumns_[p]; ++i) {
          float sum = 0;
          for (int v = std::max(0, py - radius_); v <= std::min(high - 1, py + radius_); ++v) {
            sum += kernel_[toIndex(py - v + radius_)] *
                   byRow[toIndex(v * footColumns_[p] + i)];
          }
          blurred[shape * footprint_ + static_cast<std::size_t>(j * footColumns_[p] + i)] = sum;
        }
      }
    }
  }

  // The mixes: a space in each background, a full block in each foreground, each shade offered
  // in each pair of different colours; their average colour, the ninth column included.
  const std::size_t backgrounds = ice_ ? 16 : 8;
  const auto addMix = [&](std::uint16_t shape, std::size_t foreground, std::size_t background) {
    int lit = 0;
    for (const std::uint16_t row : shapeRows[shape]) {
      lit += std::popcount(row);
    }
    const float share = static_cast<float>(lit) / static_cast<float>(kGlyphWidth * high);
    const Colour3 f = vgaLinear(foreground);
    const Colour3 g = vgaLinear(background);
    const LabF lab = labOfLinear(share * f.red + (1 - share) * g.red,
                                 share * f.green + (1 - share) * g.green,
                                 share * f.blue + (1 - share) * g.blue);
    mixes_.push_back({{shape, static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background)},
                      lab.lightness, lab.a, lab.b});
  };
  const bool spaceOffered = std::find(characters.begin(), characters.end(), ' ') != characters.end();
  const bool blockOffered = std::find(characters.begin(), characters.end(), 0xDB) != characters.end();
  for (std::size_t colour = 0; colour < 16; ++colour) {
    if (spaceOffered && colour < backgrounds) {
      addMix(shapeByCharacter_[' '], 0, colour);
    } else if (blockOffered) {
      addMix(0, colour, 0);
    }
  }
  for (const int shade : {0xB0, 0xB1, 0xB2}) {
    if (std::find(characters.begin(), characters.end(), shade) == characters.end()) {
      continue;
    }
    for (std::size_t foreground = 0; foreground < 16; ++foreground) {
      for (std::size_t background = 0; background < backgrounds; ++background) {
        if (foreground != background) {
          addMix(shapeByCharacter_[static_cast<std::size_t>(shade)], foreground, background);
        }
      }
    }
  }
}

std::uint16_t ViewedSearch::shapeOf(std::uint8_t character) const {
  return shapeByCharacter_[character];
}

void ViewedSearch::mixesFor(const std::uint8_t* band, std::uint32_t column, Trial* into) const {
  const auto& lin = linear();
  const std::size_t across = std::size_t{size_.columns} * across_;
  float red = 0;
  float green = 0;
  float blue = 0;
  for (std::size_t y = 0; y < height_; ++y) {
    // cppcheck-suppress redundantInitialization ; the cell's pixels in this row, read below
    const std::uint8_t* pixel = band + 3 * (y * across + std::size_t{column} * across_);
    for (std::size_t x = 0; x < across_; ++x, pixel += 3) {
      red += lin[pixel[0]];
      green += lin[pixel[1]];
      blue += lin[pixel[2]];
    }
  }
  const auto count = static_cast<float>(std::size_t{height_} * across_);
  const LabF mean = labOfLinear(red / count, green / count, blue / count);
  // The nearest few, kept in order.
  std::array<float, kMixAlternatives> distance{};
  distance.fill(std::numeric_limits<float>::max());
  std::size_t kept = 0;
  for (const Mix& mix : mixes_) {
    const float dl = mix.lightness - mean.lightness;
    const float da = mix.a - mean.a;
    const float db = mix.b - mean.b;
    const float d = dl * dl + da * da + db * db;
    if (kept == kMixAlternatives && d >= distance[kMixAlternatives - 1]) {
      continue;
    }
    std::size_t at = std::min(kept, kMixAlternatives - 1);
    while (at > 0 && distance[at - 1] > d) {
      distance[at] = distance[at - 1];
      into[at] = into[at - 1];
      --at;
    }
    distance[at] = d;
    into[at] = mix.trial;
    kept = std::min(kept + 1, kMixAlternatives);
  }
  for (std::size_t n = kept; n < kMixAlternatives; ++n) {
    into[n] = into[0];
  }
}

void ViewedSearch::addRow(const std::uint8_t* rgb, std::uint32_t row,
                          const std::vector<CellChoice>& alternatives, Screen* screen) {
  const std::size_t bandBytes = 3 * std::size_t{size_.columns} * across_ * height_;
  bands_.emplace_back(rgb, rgb + bandBytes);
  std::vector<Trial> trials(std::size_t{size_.columns} * kTrials);
  for (std::uint32_t column = 0; column < size_.columns; ++column) {
    Trial* cell = &trials[column * kTrials];
    for (std::size_t n = 0; n < kCellAlternatives; ++n) {
      const CellChoice& choice = alternatives[column * kCellAlternatives + n];
      cell[n] = {shapeOf(choice.character), static_cast<std::uint8_t>(choice.attribute & 0x0FU),
                 static_cast<std::uint8_t>(choice.attribute >> 4U)};
    }
    mixesFor(rgb, column, cell + kCellAlternatives);
    // Each alternative once: a repeat is left out.
    for (std::size_t n = 1; n < kTrials; ++n) {
      for (std::size_t m = 0; m < n; ++m) {
        if (cell[m] == cell[n]) {
          cell[n].shape = kNoShape;
          break;
        }
      }
    }
  }
  trials_.push_back(std::move(trials));
  // A strip is worked on when the rows its cells reach have come, or the screen is whole.
  const int reach = (radius_ + 2 * kWindowRadius + 2 + static_cast<int>(height_) - 1) /
                    static_cast<int>(height_);
  const bool last = row + 1 == size_.rows;
  while (nextStrip_ < size_.rows &&
         (last || row >= nextStrip_ + kStripRows - 1 + static_cast<std::uint32_t>(reach))) {
    const std::uint32_t end = std::min(size_.rows, nextStrip_ + kStripRows);
    refine(nextStrip_, end, screen);
    nextStrip_ = end;
    // Keep the rows the next strip looks back on.
    while (firstHeld_ + static_cast<std::uint32_t>(reach) < nextStrip_) {
      bands_.erase(bands_.begin());
      trials_.erase(trials_.begin());
      ++firstHeld_;
    }
  }
}

void ViewedSearch::refine(std::uint32_t first, std::uint32_t end, Screen* screen) {
  const int high = static_cast<int>(height_);
  const int across = static_cast<int>(across_);
  const int reach = (radius_ + 2 * kWindowRadius + 2 + high - 1) / high;
  const std::uint32_t top = first >= static_cast<std::uint32_t>(reach) ? first - static_cast<std::uint32_t>(reach) : 0;
  const std::uint32_t bottom = std::min(size_.rows, end + static_cast<std::uint32_t>(reach));
  const std::uint32_t held = firstHeld_ + static_cast<std::uint32_t>(bands_.size());
  const std::uint32_t from = std::max(top, firstHeld_);
  const std::uint32_t to = std::min(bottom, held);
  const int widthPixels = static_cast<int>(size_.columns) * across;
  const int pixelRows = static_cast<int>(to - from) * high;
  const auto& lin = linear();
  const auto pixel = [&](int y, int x) {  // y from the first held row worked on
    const auto r = static_cast<std::size_t>(y / high);
    const std::vector<std::uint8_t>& band = bands_[from - firstHeld_ + r];
    return &band[3 * (static_cast<std::size_t>(y % high) * static_cast<std::size_t>(widthPixels) +
                      static_cast<std::size_t>(x))];
  };

  Strip s;
  s.margin = (radius_ + 1) / 2 + kWindowRadius + 1;
  s.rows = pixelRows / 2 + 2 * s.margin;
  s.columns = (widthPixels + 1) / 2 + 2 * s.margin;
  const std::size_t points = static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.columns);
  for (auto* v : {&s.lightness, &s.a, &s.b, &s.inside, &s.meanWeight, &s.patternWeight, &s.red,
                  &s.green, &s.blue, &s.colourError, &s.lightnessError, &s.windowed}) {
    v->assign(points, 0.0F);
  }
  s.form.assign(points, ColourForm{0, 0, 0, 0});

  // The picture blurred: across at every other pixel, then down at every other row; once with
  // nothing beyond the screen's edges, as the screen's own blur has it, for the errors, and once
  // mirrored there, as the picture continues, for the structure's weights (an edge that the
  // picture lacks would hide a pattern along it).
  const int half = (widthPixels + 1) / 2;
  const int subRows = (pixelRows + 1) / 2;
  const auto mirrored = [](int i, int n) {
    while (i < 0 || i >= n) {
      i = i < 0 ? -i - 1 : 2 * n - i - 1;
    }
    return i;
  };
  std::vector<float> acrossBlur(static_cast<std::size_t>(pixelRows) * static_cast<std::size_t>(half) * 6);
  for (int y = 0; y < pixelRows; ++y) {
    for (int gx = 0; gx < half; ++gx) {
      const int x = 2 * gx;
      std::array<float, 6> sum{};
      for (int u = x - radius_; u <= x + radius_; ++u) {
        const float w = kernel_[toIndex(u - x + radius_)];
        const std::uint8_t* p = pixel(y, mirrored(u, widthPixels));
        const bool on = u >= 0 && u < widthPixels;
        for (std::size_t c = 0; c < 3; ++c) {
          sum[c] += on ? w * lin[p[c]] : 0.0F;
          sum[3 + c] += w * lin[p[c]];
        }
      }
      std::copy(sum.begin(), sum.end(),
                &acrossBlur[6 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(half) + static_cast<std::size_t>(gx))]);
    }
  }
  std::vector<float> seenLightness(points, 0.0F);
  std::vector<float> seenChroma(points, 0.0F);
  for (int gy = 0; gy < subRows; ++gy) {
    const int y = 2 * gy;
    for (int gx = 0; gx < half; ++gx) {
      std::array<float, 6> sum{};
      for (int v = y - radius_; v <= y + radius_; ++v) {
        const float w = kernel_[toIndex(v - y + radius_)];
        const float* p = &acrossBlur[6 * (static_cast<std::size_t>(mirrored(v, pixelRows)) * static_cast<std::size_t>(half) + static_cast<std::size_t>(gx))];
        const bool on = v >= 0 && v < pixelRows;
        for (std::size_t c = 0; c < 3; ++c) {
          sum[c] += on ? w * p[c] : 0.0F;
          sum[3 + c] += w * p[3 + c];
        }
      }
      const std::size_t i = s.at(gy + s.margin, gx + s.margin);
      const LabF lab = labOfLinear(sum[0], sum[1], sum[2]);
      s.lightness[i] = lab.lightness;
      s.a[i] = lab.a;
      s.b[i] = lab.b;
      s.form[i] = colourFormAt(lab);
      s.inside[i] = 1;
      const LabF seen = labOfLinear(sum[3], sum[4], sum[5]);
      seenLightness[i] = seen.lightness;
      seenChroma[i] = std::sqrt(seen.a * seen.a + seen.b * seen.b);
    }
  }
  for (int gy = 0; gy < s.rows; ++gy) {
    for (int gx = 0; gx < s.columns; ++gx) {
      const int my = mirrored(gy - s.margin, subRows) + s.margin;
      const int mx = mirrored(gx - s.margin, half) + s.margin;
      seenLightness[s.at(gy, gx)] = seenLightness[s.at(my, mx)];
    }
  }
  // The structure error's weights: the pattern's by the picture's local variance, the local
  // mean's by its local brightness; with the window's blur of the pattern weight on each
  // point's own squared error.
  {
    std::vector<float> square(points);
    std::vector<float> mean(points);
    std::vector<float> meanSquare(points);
    std::vector<float> scratch(points);
    for (std::size_t i = 0; i < points; ++i) {
      square[i] = seenLightness[i] * seenLightness[i];
    }
    windowBlur(seenLightness.data(), s.rows, s.columns, scratch.data(), mean.data());
    windowBlur(square.data(), s.rows, s.columns, scratch.data(), meanSquare.data());
    for (std::size_t i = 0; i < points; ++i) {
      const float variance = std::max(0.0F, meanSquare[i] - mean[i] * mean[i]);
      float pattern = s.inside[i] / (2 * variance + kC2);
      if (!ice_) {
        pattern *= 1 + kPaleWeight * std::clamp((mean[i] - kPaleFrom) / (100 - kPaleFrom), 0.0F, 1.0F);
      }
      pattern *= 1 + (ice_ ? kColourfulWeightIce : kColourfulWeight) * std::min(seenChroma[i] / kColourfulChroma, 1.0F);
      square[i] = pattern;  // reused: the pattern weight before the window
      s.meanWeight[i] = pattern - s.inside[i] * kMeanWeight / (2 * mean[i] * mean[i] + kC1);
    }
    windowBlur(square.data(), s.rows, s.columns, scratch.data(), s.patternWeight.data());
  }

  // The cells as they stand, and whether each is flat.
  const auto cellTrials = [&](std::uint32_t row, std::uint32_t column) {
    return &trials_[row - firstHeld_][column * kTrials];
  };
  const auto footOrigin = [&](std::uint32_t row, std::uint32_t column, int* gy, int* gx, int* parity) {
    const int x0 = static_cast<int>(column) * across;
    *parity = x0 & 1;
    *gy = static_cast<int>(row - from) * high / 2 + footTop_ + s.margin;
    *gx = floorHalf(x0) + footLeft_[static_cast<std::size_t>(*parity)] + s.margin;
  };
  const auto addCell = [&](const Trial& trial, std::uint32_t row, std::uint32_t column, float sign) {
    int gy = 0;
    int gx = 0;
    int parity = 0;
    footOrigin(row, column, &gy, &gx, &parity);
    const auto p = static_cast<std::size_t>(parity);
    const float* cell = &blurred_[p][0];
    const float* glyph = &blurred_[p][trial.shape * footprint_];
    const Colour3 f = vgaLinear(trial.foreground);
    const Colour3 g = vgaLinear(trial.background);
    for (int j = 0; j < footRows_; ++j) {
      for (int i = 0; i < footColumns_[p]; ++i) {
        const auto k = toIndex(j * footColumns_[p] + i);
        const std::size_t at = s.at(gy + j, gx + i);
        s.red[at] += sign * (g.red * cell[k] + (f.red - g.red) * glyph[k]);
        s.green[at] += sign * (g.green * cell[k] + (f.green - g.green) * glyph[k]);
        s.blue[at] += sign * (g.blue * cell[k] + (f.blue - g.blue) * glyph[k]);
      }
    }
  };
  for (std::uint32_t row = from; row < to; ++row) {
    for (std::uint32_t column = 0; column < size_.columns; ++column) {
      addCell(cellTrials(row, column)[0], row, column, 1.0F);
    }
  }
  const auto colourErrorIn = [&](std::size_t i, const LabF& lab) {
    return formError(s.form[i], lab.lightness - s.lightness[i], lab.a - s.a[i], lab.b - s.b[i]);
  };
  const auto colourErrorAt = [&](std::size_t i, const LabF& lab) {
    return s.inside[i] * colourErrorIn(i, lab);
  };
  for (std::size_t i = 0; i < points; ++i) {
    if (s.inside[i] != 0) {
      const LabF lab = labOfLinear(s.red[i], s.green[i], s.blue[i]);
      s.colourError[i] = colourErrorAt(i, lab);
      s.lightnessError[i] = lab.lightness - s.lightness[i];
    }
  }
  {
    std::vector<float> scratch(points);
    windowBlur(s.lightnessError.data(), s.rows, s.columns, scratch.data(), s.windowed.data());
  }
  const std::size_t cells = std::size_t{end - first} * size_.columns;
  std::vector<bool> flat(cells);
  for (std::uint32_t row = first; row < end; ++row) {
    for (std::uint32_t column = 0; column < size_.columns; ++column) {
      const int y0 = static_cast<int>(row - from) * high;
      const int x0 = static_cast<int>(column) * across;
      std::array<int, 3> low{255, 255, 255};
      std::array<int, 3> highest{0, 0, 0};
      for (int y = std::max(0, y0 - radius_); y < std::min(pixelRows, y0 + high + radius_); ++y) {
        for (int x = std::max(0, x0 - radius_); x < std::min(widthPixels, x0 + across + radius_); ++x) {
          const std::uint8_t* p = pixel(y, x);
          for (std::size_t c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], int{p[c]});
            highest[c] = std::max(highest[c], int{p[c]});
          }
        }
      }
      flat[(row - first) * size_.columns + column] =
          highest[0] - low[0] <= 1 && highest[1] - low[1] <= 1 && highest[2] - low[2] <= 1;
    }
  }

  // The coarse structure, from each held cell's points, its picture's mean lightness (mirrored
  // at the edges, as the finer weights take it) and its mean lightness error.
  const int heldRows = static_cast<int>(to - from);
  const int gridColumns = static_cast<int>(size_.columns);
  std::vector<float> cellPoints(static_cast<std::size_t>(heldRows) * size_.columns, 0.0F);
  std::vector<float> cellPicture(cellPoints.size(), 0.0F);
  std::vector<float> cellError(cellPoints.size(), 0.0F);
  for (int gy = 0; gy < subRows; ++gy) {
    for (int gx = 0; gx < half; ++gx) {
      const auto c = toIndex(2 * gy / high * gridColumns + 2 * gx / across);
      const std::size_t i = s.at(gy + s.margin, gx + s.margin);
      cellPoints[c] += 1;
      cellPicture[c] += seenLightness[i];
      cellError[c] += s.lightnessError[i];
    }
  }
  for (std::size_t c = 0; c < cellPoints.size(); ++c) {
    if (cellPoints[c] > 0) {
      cellPicture[c] /= cellPoints[c];
      cellError[c] /= cellPoints[c];
    }
  }
  CoarseStructure coarse(heldRows, gridColumns, cellPoints, cellPicture, cellError, kCoarsePixels / static_cast<float>(across),
                         kCoarsePixels / static_cast<float>(high), reachRows_, reachColumns_);
  std::vector<float> cellChange(coarse.changeSize());
  const int changeColumns = 2 * reachColumns_ + 1;

  // The passes.
  const int wideRows = footRows_ + 2 * kWindowRadius;
  const int wideColumns = std::max(footColumns_[0], footColumns_[1]) + 2 * kWindowRadius;
  // The cell's footprint as it stands, gathered: the screen's light without the cell, the
  // picture's colour and weights, the errors.
  Footprint here(footprint_);
  // A trial's errors over the footprint, and the best trial's.
  TrialErrors tried(footprint_);
  TrialErrors best(footprint_);
  // The lightness error's change, with the window's reach of zeros around the footprint.
  std::vector<float> change(static_cast<std::size_t>(wideRows * wideColumns), 0.0F);
  std::vector<float> acrossChange(change.size());
  std::vector<float> windowChange(change.size());
  std::vector<float> bestWindowChange(change.size());
  const auto cellChanges = [&](const TrialErrors& errors, std::size_t p, int fc) {
    std::fill(cellChange.begin(), cellChange.end(), 0.0F);
    for (int j = 0; j < footRows_; ++j) {
      const int dy = footRowCell_[toIndex(j)] + reachRows_;
      for (int i = 0; i < fc; ++i) {
        cellChange[toIndex(dy * changeColumns + footColumnCell_[p][toIndex(i)] + reachColumns_)] +=
            errors.change[toIndex(j * fc + i)];
      }
    }
  };
  std::vector<char> dirty(cells, 1);
  for (int pass = 0; pass < kMostPasses; ++pass) {
    const bool coarseToo = pass >= kCoarseFromPass;
    if (pass == kCoarseFromPass) {
      // A cell's coarse error reaches further than the cells around it: the first pass that
      // counts it looks at every cell again.
      std::fill(dirty.begin(), dirty.end(), char{1});
    }
    std::vector<char> next(cells, 0);
    bool changed = false;
    for (std::uint32_t row = first; row < end; ++row) {
      for (std::uint32_t column = 0; column < size_.columns; ++column) {
        const std::size_t cellIndex = (row - first) * size_.columns + column;
        if (flat[cellIndex] || dirty[cellIndex] == 0) {
          continue;
        }
        Trial* trials = cellTrials(row, column);
        int gy = 0;
        int gx = 0;
        int parity = 0;
        footOrigin(row, column, &gy, &gx, &parity);
        const auto p = static_cast<std::size_t>(parity);
        const int fc = footColumns_[p];
        const int footPoints = footRows_ * fc;
        const float* cell = &blurred_[p][0];
        const int ownRow = static_cast<int>(row - from);
        const int ownColumn = static_cast<int>(column);
        {
          const float* oldGlyph = &blurred_[p][trials[0].shape * footprint_];
          const Colour3 oldF = vgaLinear(trials[0].foreground);
          const Colour3 oldB = vgaLinear(trials[0].background);
          // The footprint's points on the screen's held pixels; the others stay out of the sums.
          const int jLow = std::max(0, s.margin - gy);
          const int jHigh = std::min(footRows_, s.margin + subRows - gy);
          const int iLow = std::max(0, s.margin - gx);
          const int iHigh = std::min(fc, s.margin + half - gx);
          here.clear(toIndex(footPoints));
          for (int j = jLow; j < jHigh; ++j) {
            for (int i = iLow; i < iHigh; ++i) {
              const auto q = toIndex(j * fc + i);
              const std::size_t at = s.at(gy + j, gx + i);
              here.red[q] = s.red[at] - (oldB.red * cell[q] + (oldF.red - oldB.red) * oldGlyph[q]);
              here.green[q] = s.green[at] - (oldB.green * cell[q] + (oldF.green - oldB.green) * oldGlyph[q]);
              here.blue[q] = s.blue[at] - (oldB.blue * cell[q] + (oldF.blue - oldB.blue) * oldGlyph[q]);
              here.lightness[q] = s.lightness[at];
              here.a[q] = s.a[at];
              here.b[q] = s.b[at];
              here.formLightness[q] = s.form[at].lightness;
              here.formAa[q] = s.form[at].aa;
              here.formAb[q] = s.form[at].ab;
              here.formBb[q] = s.form[at].bb;
              here.colourError[q] = s.colourError[at];
              here.lightnessError[q] = s.lightnessError[at];
              here.patternWeight[q] = s.patternWeight[at];
              here.inside[q] = 1;
            }
          }
        }
        std::fill(change.begin(), change.end(), 0.0F);
        float bestTotal = -kLeast;
        std::size_t bestTrial = 0;
        for (std::size_t t = 1; t < kTrials; ++t) {
          const Trial& trial = trials[t];
          if (trial.shape == kNoShape) {
            continue;
          }
          const Colour3 f = vgaLinear(trial.foreground);
          const Colour3 g = vgaLinear(trial.background);
          tryFootprint(here, cell, &blurred_[p][trial.shape * footprint_], g, Colour3{f.red - g.red, f.green - g.green, f.blue - g.blue},
                       toIndex(footPoints), &tried);
          float colour = 0;
          float own = 0;
          for (int q = 0; q < footPoints; ++q) {
            colour += tried.colourDelta[toIndex(q)];
            own += tried.patternDelta[toIndex(q)];
          }
          for (int j = 0; j < footRows_; ++j) {
            std::copy_n(&tried.change[toIndex(j * fc)], fc,
                        &change[toIndex((j + kWindowRadius) * wideColumns + kWindowRadius)]);
          }
          // The window's blur of the change, over the footprint and the window's reach.
          windowBlur(change.data(), wideRows, wideColumns, acrossChange.data(), windowChange.data(),
                     kWindowRadius, footRows_ + kWindowRadius);
          float windowed = 0;
          for (int j = 0; j < wideRows; ++j) {
            for (int i = 0; i < wideColumns; ++i) {
              const float v = windowChange[toIndex(j * wideColumns + i)];
              const std::size_t at = s.at(gy - kWindowRadius + j, gx - kWindowRadius + i);
              windowed += s.meanWeight[at] * (2 * s.windowed[at] + v) * v;
            }
          }
          float total = colour + kStructureWeight * (own - windowed);
          if (coarseToo) {
            cellChanges(tried, p, fc);
            total += kCoarseWeight * kStructureWeight * coarse.cost(ownRow, ownColumn, cellChange);
          }
          if (total < bestTotal) {
            bestTotal = total;
            bestTrial = t;
            std::swap(tried, best);
            std::swap(windowChange, bestWindowChange);
          }
        }
        if (bestTrial == 0) {
          continue;
        }
        const Trial chosen = trials[bestTrial];
        addCell(trials[0], row, column, -1.0F);
        addCell(chosen, row, column, 1.0F);
        for (int j = 0; j < footRows_; ++j) {
          for (int i = 0; i < fc; ++i) {
            const auto q = toIndex(j * fc + i);
            if (here.inside[q] != 0) {
              const std::size_t at = s.at(gy + j, gx + i);
              s.colourError[at] = best.colour[q];
              s.lightnessError[at] = best.lightnessError[q];
            }
          }
        }
        for (int j = 0; j < wideRows; ++j) {
          for (int i = 0; i < wideColumns; ++i) {
            s.windowed[s.at(gy - kWindowRadius + j, gx - kWindowRadius + i)] +=
                bestWindowChange[toIndex(j * wideColumns + i)];
          }
        }
        cellChanges(best, p, fc);
        coarse.apply(ownRow, ownColumn, cellChange);
        std::swap(trials[0], trials[bestTrial]);
        changed = true;
        // The cells around it see the change: those visited already in this pass look again in
        // the next, and those still to come in this one.
        for (std::uint32_t r = row > first ? row - 1 : row; r < std::min(end, row + 2); ++r) {
          for (std::uint32_t c = column > 0 ? column - 1 : 0; c < std::min(size_.columns, column + 2); ++c) {
            const std::size_t around = (r - first) * size_.columns + c;
            if (r < row || (r == row && c < column)) {
              next[around] = 1;
            } else if (around != cellIndex) {
              dirty[around] = 1;
            }
          }
        }
      }
    }
    if (!changed) {
      break;
    }
    dirty = std::move(next);
  }

  for (std::uint32_t row = first; row < end; ++row) {
    for (std::uint32_t column = 0; column < size_.columns; ++column) {
      const Trial& trial = cellTrials(row, column)[0];
      std::uint8_t* out = &screen->cells[2 * (std::size_t{row} * screen->size.columns + column)];
      const auto attribute = static_cast<std::uint8_t>(trial.background << 4U | trial.foreground);
      if (shapeOf(out[0]) != trial.shape || out[1] != attribute) {
        out[0] = shapeCharacter_[trial.shape];
        out[1] = attribute;
      }
    }
  }
}
