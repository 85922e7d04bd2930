// The search's second stage, through the search itself: what it keeps (flat pictures, screens
// drawn exactly, the glyphs and backgrounds allowed) and what it is for (a screen closer to the
// picture when both are seen blurred, as from a normal distance).
#include "convert/viewed_search.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "convert/closest_screen.hpp"
#include "picture_bytes.hpp"

namespace {

const VgaGlyphs& glyphs(int height = kTallGlyphHeight) {
  std::string error;
  const VgaGlyphs* drawn = vgaGlyphs(height, &error);
  EXPECT_NE(drawn, nullptr) << error;
  return *drawn;
}

struct Picture {
  int width;
  int height;
  std::vector<Pixel> pixels;
  [[nodiscard]] const Pixel& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * width + x)];
  }
};

struct Geometry {
  std::uint32_t columns;
  std::uint32_t rows;
  std::uint32_t across;  // 9, or 18 with each pixel doubled
  int height;            // of the font
};

// The screen the search makes of `picture`, a band of rows at a time.
Screen searched(const Picture& picture, const Geometry& g, const ClosestScreenOptions& options) {
  ClosestScreen search(glyphs(g.height), g.columns, g.across, options);
  Screen screen = Screen::blank({g.columns, g.rows});
  screen.iceColors = options.iceColors;
  std::vector<std::uint8_t> band;
  for (std::uint32_t row = 0; row < g.rows; ++row) {
    band.clear();
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const Pixel& p = picture.at(x, static_cast<int>(row) * g.height + y);
        band.insert(band.end(), {p.red, p.green, p.blue});
      }
    }
    search.chooseRow(band.data(), row, &screen);
  }
  return screen;
}

// The screen as VGA text mode draws it: the ninth column as the glyphs have it, 40 columns doubled.
Picture drawn(const Screen& screen, const Geometry& g) {
  Picture picture{static_cast<int>(g.columns * g.across), static_cast<int>(g.rows) * g.height, {}};
  const int perColumn = static_cast<int>(g.across) / kGlyphWidth;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const auto column = static_cast<std::uint32_t>(x) / g.across;
      const auto row = static_cast<std::uint32_t>(y / g.height);
      const int character = screen.character(column, row);
      const int attribute = screen.attribute(column, row);
      const bool lit = glyphs(g.height).lit(character, x % static_cast<int>(g.across) / perColumn,
                                           y % g.height);
      picture.pixels.push_back(vga(lit ? attribute & 0x0F : attribute >> 4));
    }
  }
  return picture;
}

double linearOf(int level) {
  const double v = level / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The picture as seen from a distance: blurred in linear light by a Gaussian of 0.1875 cell
// widths (mirrored at the edges), then in CIELAB (D65).
std::vector<std::array<double, 3>> viewed(const Picture& p, std::uint32_t across) {
  const double sigma = 0.1875 * across;
  const int reach = static_cast<int>(4 * sigma + 0.5);
  std::vector<double> k;
  double sum = 0;
  for (int d = -reach; d <= reach; ++d) {
    k.push_back(std::exp(-0.5 * d * d / (sigma * sigma)));
    sum += k.back();
  }
  for (double& w : k) {
    w /= sum;
  }
  const auto mirror = [](int i, int n) { return i < 0 ? -i - 1 : (i >= n ? 2 * n - i - 1 : i); };
  const std::size_t n = p.pixels.size();
  std::vector<std::array<double, 3>> light(n);
  std::vector<std::array<double, 3>> across1(n);
  for (std::size_t i = 0; i < n; ++i) {
    light[i] = {linearOf(p.pixels[i].red), linearOf(p.pixels[i].green), linearOf(p.pixels[i].blue)};
  }
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      std::array<double, 3> s{};
      for (int d = -reach; d <= reach; ++d) {
        const auto& q = light[static_cast<std::size_t>(y * p.width + mirror(x + d, p.width))];
        for (std::size_t c = 0; c < 3; ++c) {
          s[c] += k[static_cast<std::size_t>(d + reach)] * q[c];
        }
      }
      across1[static_cast<std::size_t>(y * p.width + x)] = s;
    }
  }
  std::vector<std::array<double, 3>> lab(n);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      std::array<double, 3> s{};
      for (int d = -reach; d <= reach; ++d) {
        const auto& q = across1[static_cast<std::size_t>(mirror(y + d, p.height) * p.width + x)];
        for (std::size_t c = 0; c < 3; ++c) {
          s[c] += k[static_cast<std::size_t>(d + reach)] * q[c];
        }
      }
      const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
      const double fx = f((0.412453 * s[0] + 0.357580 * s[1] + 0.180423 * s[2]) / 0.95047);
      const double fy = f(0.212671 * s[0] + 0.715160 * s[1] + 0.072169 * s[2]);
      const double fz = f((0.019334 * s[0] + 0.119193 * s[1] + 0.950227 * s[2]) / 1.08883);
      lab[static_cast<std::size_t>(y * p.width + x)] = {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
    }
  }
  return lab;
}

// The mean CIELAB distance of two pictures as seen from a distance.
double viewedError(const Picture& a, const Picture& b, std::uint32_t across) {
  const auto la = viewed(a, across);
  const auto lb = viewed(b, across);
  double sum = 0;
  for (std::size_t i = 0; i < la.size(); ++i) {
    sum += std::hypot(la[i][0] - lb[i][0], la[i][1] - lb[i][1], la[i][2] - lb[i][2]);
  }
  return sum / static_cast<double>(la.size());
}

// The mean structural similarity of the two pictures' lightness as seen from a distance: a
// Gaussian window of 1.5 pixels (mirrored at the edges), constants (0.01 * 100)^2 and
// (0.03 * 100)^2.
double structuralSimilarity(const Picture& a, const Picture& b, std::uint32_t across) {
  const auto la = viewed(a, across);
  const auto lb = viewed(b, across);
  const int w = a.width;
  const int h = a.height;
  const int reach = 5;
  std::vector<double> k;
  double sum = 0;
  for (int d = -reach; d <= reach; ++d) {
    k.push_back(std::exp(-0.5 * d * d / 2.25));
    sum += k.back();
  }
  for (double& v : k) {
    v /= sum;
  }
  const auto mirror = [](int i, int n) { return i < 0 ? -i - 1 : (i >= n ? 2 * n - i - 1 : i); };
  // The window's means of x, y, x^2, y^2 and xy.
  const auto window = [&](const std::function<double(std::size_t)>& value) {
    std::vector<double> across1(static_cast<std::size_t>(w * h));
    std::vector<double> out(across1.size());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        double s = 0;
        for (int d = -reach; d <= reach; ++d) {
          s += k[static_cast<std::size_t>(d + reach)] * value(static_cast<std::size_t>(y * w + mirror(x + d, w)));
        }
        across1[static_cast<std::size_t>(y * w + x)] = s;
      }
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        double s = 0;
        for (int d = -reach; d <= reach; ++d) {
          s += k[static_cast<std::size_t>(d + reach)] * across1[static_cast<std::size_t>(mirror(y + d, h) * w + x)];
        }
        out[static_cast<std::size_t>(y * w + x)] = s;
      }
    }
    return out;
  };
  const auto ma = window([&](std::size_t i) { return la[i][0]; });
  const auto mb = window([&](std::size_t i) { return lb[i][0]; });
  const auto aa = window([&](std::size_t i) { return la[i][0] * la[i][0]; });
  const auto bb = window([&](std::size_t i) { return lb[i][0] * lb[i][0]; });
  const auto ab = window([&](std::size_t i) { return la[i][0] * lb[i][0]; });
  double total = 0;
  for (std::size_t i = 0; i < ma.size(); ++i) {
    const double c1 = 1;
    const double c2 = 9;
    const double va = aa[i] - ma[i] * ma[i];
    const double vb = bb[i] - mb[i] * mb[i];
    const double cov = ab[i] - ma[i] * mb[i];
    total += (2 * ma[i] * mb[i] + c1) * (2 * cov + c2) /
             ((ma[i] * ma[i] + mb[i] * mb[i] + c1) * (va + vb + c2));
  }
  return total / static_cast<double>(ma.size());
}

// A picture of `g`'s pixel box: `at(x, y)` per pixel.
template <typename At>
Picture pictureOf(const Geometry& g, At at) {
  Picture p{static_cast<int>(g.columns * g.across), static_cast<int>(g.rows) * g.height, {}};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      p.pixels.push_back(at(x, y));
    }
  }
  return p;
}

std::uint8_t level(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Soft shading with detail over it: a slope from dark to light across, a slope of colour down,
// and noise of a fixed seed.
Picture shaded(const Geometry& g) {
  std::mt19937 noise(7);
  const double width = g.columns * g.across;
  const double height = g.rows * static_cast<double>(g.height);
  return pictureOf(g, [&](int x, int y) {
    const double light = 30 + 200 * x / width;
    const double tint = 60 * y / height;
    const double grain = static_cast<double>(noise() % 41) - 20;
    return Pixel{level(light + tint + grain), level(light + grain), level(light - tint + grain)};
  });
}

ClosestScreenOptions optionsOf(bool carry, bool ice, GlyphChoice choice = GlyphChoice::kAll) {
  ClosestScreenOptions options;
  options.carryError = carry;
  options.iceColors = ice;
  options.glyphs = choice;
  return options;
}

TEST(ViewedSearchTest, AFlatPictureKeepsEachCellsOwnChoice) {
  // Colours between VGA's that a dither would mix (grey 128 between dark and light grey, a pale
  // green, skin, a dark blue-grey): the flat picture stays its nearest colour, cell by cell as
  // the first stage's table has it (closest_screen_test.cpp), at 80 and at 40 columns, with
  // and without iCE colours.
  const struct {
    Pixel colour;
    bool ice;
    int character;
    int attribute;
  } cases[] = {
      {{128, 128, 128}, false, ' ', 0x70},
      {{128, 128, 128}, true, ' ', 0x70},
      {{220, 170, 150}, false, ' ', 0x70},
      {{30, 30, 90}, false, ' ', 0x10},
      {{255, 255, 85}, true, ' ', 0xE0},
      {{40, 90, 40}, false, 0xDB, 0x08},
  };
  for (const auto& c : cases) {
    for (const Geometry g : {Geometry{5, 3, 9, 16}, Geometry{4, 3, 18, 16}}) {
      const Screen screen = searched(pictureOf(g, [&](int, int) { return c.colour; }), g,
                                     optionsOf(true, c.ice));
      for (std::uint32_t row = 0; row < g.rows; ++row) {
        for (std::uint32_t column = 0; column < g.columns; ++column) {
          EXPECT_EQ(std::pair(int{screen.character(column, row)}, int{screen.attribute(column, row)}),
                    std::pair(c.character, c.attribute))
              << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue}
              << " at " << column << "," << row << ", " << g.across << " across";
        }
      }
    }
  }
}

TEST(ViewedSearchTest, AFlatPictureMovesByOneLevelAtMost) {
  // A checkerboard of two colours `step` apart, channel by channel, over a colour between
  // VGA's. A cell whose picture moves by no more than one level in every channel, over the cell
  // and the blur's reach, keeps the cell it has on its own: the whole screen is the one chosen
  // cell by cell. Moving by two in any one channel, the picture is no longer flat, and the
  // second stage may mix colours there: it does, and comes closer seen from a distance.
  const struct {
    Pixel base;
    Pixel step;
    bool flat;
  } cases[] = {
      {{128, 128, 128}, {1, 1, 1}, true},  {{220, 170, 150}, {1, 1, 1}, true},
      {{128, 128, 128}, {1, 0, 1}, true},  {{128, 128, 128}, {2, 0, 0}, false},
      {{128, 128, 128}, {0, 2, 0}, false}, {{128, 128, 128}, {0, 0, 2}, false},
      {{128, 128, 128}, {2, 2, 2}, false},
  };
  for (const auto& c : cases) {
    for (const Geometry g : {Geometry{5, 3, 9, 16}, Geometry{4, 3, 18, 16}}) {
      const Picture picture = pictureOf(g, [&](int x, int y) {
        const int on = (x + y) % 2;
        return Pixel{static_cast<std::uint8_t>(c.base.red + on * c.step.red),
                     static_cast<std::uint8_t>(c.base.green + on * c.step.green),
                     static_cast<std::uint8_t>(c.base.blue + on * c.step.blue)};
      });
      const Screen own = searched(picture, g, optionsOf(false, false));
      const Screen viewedToo = searched(picture, g, optionsOf(true, false));
      const auto text = [](const Pixel& p) {
        return std::to_string(p.red) + "," + std::to_string(p.green) + "," + std::to_string(p.blue);
      };
      const std::string name =
          text(c.base) + " stepping " + text(c.step) + ", " + std::to_string(g.across) + " across";
      if (c.flat) {
        EXPECT_EQ(viewedToo.cells, own.cells) << name;
      } else {
        EXPECT_LT(viewedError(picture, drawn(viewedToo, g), g.across),
                  viewedError(picture, drawn(own, g), g.across))
            << name;
      }
    }
  }
}

TEST(ViewedSearchTest, AFlatCellIsOneWithNoDetailAsFarAsTheBlurReaches) {
  // Grey 128, and beyond a line a checkerboard of 128 and 130, which is not flat. At 9 pixels
  // across the blur reaches 5 pixels (2.5 sigmas of 0.1875 cells, rounded up) past each side of
  // a cell: a cell whose reach takes in the checkerboard, though it is grey itself, is not
  // flat, and the second stage changes it; one cell further off, it keeps its own choice, as
  // the screen chosen cell by cell has it. The line is at x = 27 or at y = 48, the detail on
  // either side of it.
  const struct {
    const char* name;
    Geometry g;
    bool (*detail)(int x, int y);
    bool acrossTheScreen;  // the cells named are columns, else rows
    std::uint32_t flat;
    std::uint32_t reached;
  } cases[] = {
      {"detail right of x = 27", {6, 3, 9, 16}, [](int x, int) { return x >= 27; }, true, 0, 2},
      {"detail left of x = 27", {6, 3, 9, 16}, [](int x, int) { return x < 27; }, true, 5, 3},
      {"detail below y = 48", {3, 6, 9, 16}, [](int, int y) { return y >= 48; }, false, 0, 2},
      {"detail above y = 48", {3, 6, 9, 16}, [](int, int y) { return y < 48; }, false, 5, 3},
  };
  for (const auto& c : cases) {
    const Picture picture = pictureOf(c.g, [&](int x, int y) {
      const auto grey = static_cast<std::uint8_t>(c.detail(x, y) && (x + y) % 2 == 1 ? 130 : 128);
      return Pixel{grey, grey, grey};
    });
    const Screen own = searched(picture, c.g, optionsOf(false, false));
    const Screen viewedToo = searched(picture, c.g, optionsOf(true, false));
    // The cells of line `at` (a column or a row) as one screen and the other has them.
    const auto line = [&](std::uint32_t at) {
      std::vector<std::pair<std::vector<int>, std::vector<int>>> cells;
      const std::uint32_t count = c.acrossTheScreen ? c.g.rows : c.g.columns;
      for (std::uint32_t along = 0; along < count; ++along) {
        const std::uint32_t column = c.acrossTheScreen ? at : along;
        const std::uint32_t row = c.acrossTheScreen ? along : at;
        cells.push_back({{own.character(column, row), own.attribute(column, row)},
                         {viewedToo.character(column, row), viewedToo.attribute(column, row)}});
      }
      return cells;
    };
    const char* lines = c.acrossTheScreen ? "column " : "row ";
    for (const auto& [ownCell, viewedCell] : line(c.flat)) {
      EXPECT_EQ(viewedCell, ownCell) << c.name << ": " << lines << c.flat;
    }
    bool changed = false;
    for (const auto& [ownCell, viewedCell] : line(c.reached)) {
      changed = changed || viewedCell != ownCell;
    }
    EXPECT_TRUE(changed) << c.name << ": " << lines << c.reached << " kept as if flat";
  }
}

TEST(ViewedSearchTest, ASmoothPictureGetsNoPatternItLacks) {
  // Slopes with no detail: a dither comes closer in tone than the colours VGA has, but draws a
  // pattern (the glyphs' ninth column at least) that the picture lacks. Seen from a distance,
  // the screen's structure is no further from the picture's than that of the cells chosen each
  // on its own: their structural similarity (lightness, a window of 1.5 pixels) at most 0.01
  // lower. Mid greys at 80 and 40 columns, with and without iCE colours; and a pale wood colour
  // without them at 40, where only a bright foreground over a darker background mixes it, so
  // that the background shows in every ninth column, two pixels wide.
  //
  // A sky blue is far from every VGA colour: the cells chosen each on its own draw it a flat
  // light grey, of the right lightness but some 20 CIELAB units off in colour, and any closer
  // colour is a mix of two lightnesses, a pattern seen from near and blotches seen from far.
  // Where it is mixed, the structure is at most 0.08 below the grey's (a flat screen's);
  // mixed or not, it is no further in colour than the grey.
  const Geometry both[] = {{10, 4, 9, 16}, {6, 4, 18, 16}};
  const Geometry wide[] = {{6, 4, 18, 16}};
  const struct {
    Pixel left;
    Pixel right;
    bool ice;
    std::span<const Geometry> geometries;
    double structureLost;
    bool noFurtherInColour;
  } cases[] = {
      {{110, 110, 110}, {150, 150, 150}, false, both, 0.01, false},
      {{110, 110, 110}, {150, 150, 150}, true, both, 0.01, false},
      {{215, 190, 150}, {240, 220, 185}, false, wide, 0.01, false},
      {{110, 170, 215}, {150, 190, 225}, false, both, 0.08, true},
      {{110, 170, 215}, {150, 190, 225}, true, both, 0.08, true},
  };
  for (const auto& c : cases) {
    for (const Geometry& g : c.geometries) {
      const double width = g.columns * g.across;
      const auto between = [&](std::uint8_t from, std::uint8_t to, int x) {
        return level(from + (to - from) * x / width);
      };
      const Picture picture = pictureOf(g, [&](int x, int) {
        return Pixel{between(c.left.red, c.right.red, x), between(c.left.green, c.right.green, x),
                     between(c.left.blue, c.right.blue, x)};
      });
      const Picture own = drawn(searched(picture, g, optionsOf(false, c.ice)), g);
      const Picture viewedToo = drawn(searched(picture, g, optionsOf(true, c.ice)), g);
      const double ownStructure = structuralSimilarity(picture, own, g.across);
      const double structure = structuralSimilarity(picture, viewedToo, g.across);
      const std::string what = std::to_string(c.left.red) + "," + std::to_string(c.left.green) + "," +
                               std::to_string(c.left.blue) + " on, " + std::to_string(g.across) +
                               " across, ice " + std::to_string(c.ice);
      EXPECT_GE(structure, ownStructure - c.structureLost) << what << ": " << structure << " against " << ownStructure;
      if (c.noFurtherInColour) {
        EXPECT_LE(viewedError(picture, viewedToo, g.across), viewedError(picture, own, g.across)) << what;
      }
    }
  }
}

TEST(ViewedSearchTest, AScreenDrawnComesBackAsItsPicture) {
  // Random cells, drawn: every cell fits its pixels exactly, and so the whole screen does, seen
  // from any distance; the second stage keeps them, over screens taller than it works on at once.
  for (const Geometry g : {Geometry{6, 40, 9, 16}, Geometry{4, 37, 18, 16}, Geometry{6, 45, 9, 8}}) {
    std::mt19937 random(11);
    Screen cells = Screen::blank({g.columns, g.rows});
    for (std::size_t i = 0; i < cells.cells.size(); i += 2) {
      cells.cells[i] = static_cast<std::uint8_t>(random() % 256);
      cells.cells[i + 1] = static_cast<std::uint8_t>(random() % 128);
    }
    const Picture picture = drawn(cells, g);
    const Picture back = drawn(searched(picture, g, optionsOf(true, false)), g);
    EXPECT_TRUE(back.pixels == picture.pixels) << g.across << " x " << g.height;
  }
}

TEST(ViewedSearchTest, ShadingSeenFromADistanceComesCloser) {
  // What the stage is for: colours between VGA's mixed by the eye from two. On soft shading
  // with detail, the screen seen blurred is at least a quarter closer to the picture seen the
  // same way than the cells chosen each on its own.
  for (const bool ice : {false, true}) {
    for (const Geometry g : {Geometry{10, 5, 9, 16}, Geometry{6, 4, 18, 16}}) {
      const Picture picture = shaded(g);
      const double own = viewedError(picture, drawn(searched(picture, g, optionsOf(false, ice)), g), g.across);
      const double viewedToo = viewedError(picture, drawn(searched(picture, g, optionsOf(true, ice)), g), g.across);
      EXPECT_LT(viewedToo, 0.75 * own) << g.across << " across, ice " << ice << ": " << viewedToo
                                       << " against " << own;
    }
  }
}

TEST(ViewedSearchTest, AGreySlopeIsMixedFromTheGreysAroundIt) {
  // A slope from grey 110 to grey 150, across and down, lies between VGA's dark grey (85) and
  // light grey (170): the cells chosen each on its own draw it in bands of those two, and the
  // eye mixes a shade of the two into any grey between. Seen from a distance, the screen comes
  // at least four times closer to the slope than those bands.
  for (const bool ice : {false, true}) {
    for (const Geometry g : {Geometry{12, 8, 9, 16}, Geometry{8, 6, 18, 16}}) {
      for (const bool down : {false, true}) {
        const double length = down ? g.rows * static_cast<double>(g.height) : g.columns * static_cast<double>(g.across);
        const Picture picture = pictureOf(g, [&](int x, int y) {
          const std::uint8_t grey = level(110 + 40 * (down ? y : x) / length);
          return Pixel{grey, grey, grey};
        });
        const double own = viewedError(picture, drawn(searched(picture, g, optionsOf(false, ice)), g), g.across);
        const double viewedToo = viewedError(picture, drawn(searched(picture, g, optionsOf(true, ice)), g), g.across);
        EXPECT_LT(viewedToo, 0.25 * own) << g.across << " across, down " << down << ", ice " << ice << ": "
                                         << viewedToo << " against " << own;
      }
    }
  }
}

TEST(ViewedSearchTest, KeepsToTheGlyphsAndBackgroundsAllowed) {
  const std::set<int> blocks{' ', 0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2};
  const struct {
    GlyphChoice choice;
    bool ice;
  } cases[] = {{GlyphChoice::kAll, false}, {GlyphChoice::kBlocks, false},
               {GlyphChoice::kAscii, false}, {GlyphChoice::kAscii, true}};
  const Geometry g{10, 5, 9, 16};
  for (const auto& c : cases) {
    const Screen screen = searched(shaded(g), g, optionsOf(true, c.ice, c.choice));
    for (std::uint32_t row = 0; row < g.rows; ++row) {
      for (std::uint32_t column = 0; column < g.columns; ++column) {
        const int character = screen.character(column, row);
        if (c.choice == GlyphChoice::kBlocks) {
          EXPECT_TRUE(blocks.contains(character)) << character;
        } else if (c.choice == GlyphChoice::kAscii) {
          EXPECT_TRUE(character >= ' ' && character < 0x7F) << character;
        }
        if (!c.ice) {
          EXPECT_LT(screen.attribute(column, row), 0x80);
        }
      }
    }
  }
}

}  // namespace
