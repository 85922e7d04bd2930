#include "convert/closest_screen.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "picture_bytes.hpp"

namespace {

const VgaGlyphs& glyphs() {
  std::string error;
  const VgaGlyphs* drawn = vgaGlyphs(kTallGlyphHeight, &error);
  EXPECT_NE(drawn, nullptr) << error;
  return *drawn;
}

// The cell that the search picks for pixels `at(x, y)` of a cell 9 x 16 (18 x 16 with `wide`).
std::pair<int, int> cellFor(const std::function<Pixel(int x, int y)>& at,
                            const ClosestScreenOptions& options = {}, bool wide = false) {
  const int across = wide ? 18 : 9;
  std::vector<std::uint8_t> band;
  for (int y = 0; y < kTallGlyphHeight; ++y) {
    for (int x = 0; x < across; ++x) {
      const Pixel pixel = at(x, y);
      band.insert(band.end(), {pixel.red, pixel.green, pixel.blue});
    }
  }
  ClosestScreen search(glyphs(), 1, static_cast<std::uint32_t>(across), options);
  Screen screen = Screen::blank({1, 1});
  search.chooseRow(band.data(), 0, &screen);
  return {screen.character(0, 0), screen.attribute(0, 0)};
}

// The colours a cell draws.
std::set<int> coloursDrawn(std::pair<int, int> cell) {
  std::set<int> colours;
  for (int y = 0; y < kTallGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      colours.insert(glyphs().lit(cell.first, x, y) ? cell.second & 0x0F : cell.second >> 4);
    }
  }
  return colours;
}

TEST(ClosestScreenTest, AFlatColourIsItsNearestVgaColourInTheSearchSpace) {
  // The nearest by squared distance in the search space: CIELAB (D65, as skimage's rgb2lab
  // measures it) with lightness L / 2 + 5 sqrt(L), the a axis stretched by CIEDE2000's 1 + G
  // and chroma C' taken to ln(1 + 0.045 C') / 0.045 along its hue; where the nearest is bright
  // and backgrounds are dark, a full block of it.
  const struct {
    Pixel colour;
    bool ice;
    int character;
    int attribute;
  } cases[] = {
      {{0, 0, 170}, false, ' ', 0x10},      // the VGA's blue itself
      {{30, 30, 90}, false, ' ', 0x10},     // blue (234), not black (1286)
      {{15, 30, 70}, false, ' ', 0x10},     // a dull navy: blue (477) before black (913)
      {{40, 40, 40}, false, 0xDB, 0x08},    // a dark grey: dark grey (400) before black (791)
      {{20, 20, 20}, false, ' ', 0x00},     // near black: black (247) before dark grey (1050)
      {{220, 170, 150}, false, ' ', 0x70},  // skin: light grey (297) before light red (390)
      {{60, 115, 110}, false, ' ', 0x30},   // a dull teal: cyan (273) before dark grey (348)
      {{205, 155, 155}, false, ' ', 0x70},  // a dusty rose: light grey (284) before light red (320)
      {{128, 128, 128}, false, ' ', 0x70},  // light grey (172) before dark grey (233)
      {{200, 40, 40}, false, ' ', 0x40},    // red (79) before light red (192)
      {{255, 100, 0}, false, 0xDB, 0x0C},   // light red (189) before brown (253)
      {{40, 90, 40}, false, 0xDB, 0x08},    // dark grey (484) before green (733)
      {{255, 255, 85}, false, 0xDB, 0x0E},  // yellow, bright: a block of it
      {{255, 255, 85}, true, ' ', 0xE0},    // with iCE colours, a bright background
      {{250, 250, 250}, false, 0xDB, 0x0F},  // white
  };
  for (const auto& c : cases) {
    ClosestScreenOptions options;
    options.iceColors = c.ice;
    const auto cell = cellFor([&c](int, int) { return c.colour; }, options);
    EXPECT_EQ(cell, std::pair(c.character, c.attribute))
        << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
  }
}

TEST(ClosestScreenTest, TwoFlatHalvesAreTheHalfBlockBetweenThem) {
  const Pixel yellow = vga(14);
  const Pixel blue = vga(1);
  const Pixel white = vga(15);
  const Pixel red = vga(4);
  // ▌ lights columns 0-3 and ▐ columns 4-8, the ninth repeating the eighth (0xC0-0xDF).
  const struct {
    const char* name;
    std::function<Pixel(int x, int y)> at;
    bool wide;
    int character;
    int attribute;
  } cases[] = {
      {"yellow over blue", [&](int, int y) { return y < 8 ? yellow : blue; }, false, 0xDF, 0x1E},
      {"blue over yellow", [&](int, int y) { return y < 8 ? blue : yellow; }, false, 0xDC, 0x1E},
      {"white left of red", [&](int x, int) { return x < 4 ? white : red; }, false, 0xDD, 0x4F},
      {"red left of white", [&](int x, int) { return x < 4 ? red : white; }, false, 0xDE, 0x4F},
      {"red left of white, 40 columns", [&](int x, int) { return x < 8 ? red : white; }, true, 0xDE,
       0x4F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cellFor(c.at, {}, c.wide), std::pair(c.character, c.attribute)) << c.name;
    ClosestScreenOptions blocks;
    blocks.glyphs = GlyphChoice::kBlocks;
    EXPECT_EQ(cellFor(c.at, blocks, c.wide), std::pair(c.character, c.attribute)) << c.name;
  }
}

TEST(ClosestScreenTest, AGlyphDrawnIsFoundWithItsNinthColumn) {
  // ─ (0xC4) runs into the ninth column; - (0x2D) and the other dashes do not.
  for (const int character : {0x41, 0xC4, 0xC5, 0xB3, 0x2D, 0xFB}) {  // A ─ ┼ │ - √
    const auto cell = cellFor(
        [character](int x, int y) { return glyphs().lit(character, x, y) ? vga(15) : vga(1); });
    EXPECT_EQ(cell, std::pair(character, 0x1F)) << character;
  }
}

TEST(ClosestScreenTest, KeepsToTheGlyphsChosen) {
  const auto ring = [](int x, int y) {
    return glyphs().lit(0x09, x, y) ? vga(15) : vga(0);  // ○
  };
  ClosestScreenOptions ascii;
  ascii.glyphs = GlyphChoice::kAscii;
  const int inAscii = cellFor(ring, ascii).first;
  EXPECT_TRUE(inAscii >= ' ' && inAscii < 0x7F) << inAscii;
  ClosestScreenOptions blocks;
  blocks.glyphs = GlyphChoice::kBlocks;
  const std::set<int> allowed{' ', 0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2};
  EXPECT_TRUE(allowed.contains(cellFor(ring, blocks).first));
  EXPECT_EQ(cellFor(ring).first, 0x09);
}

TEST(ClosestScreenTest, AFlatCellDrawsOneColourWhateverGlyphItTakes) {
  for (int colour = 0; colour < 16; ++colour) {
    const auto cell = cellFor([colour](int, int) { return vga(colour); });
    EXPECT_EQ(coloursDrawn(cell), std::set<int>{colour}) << colour;
    EXPECT_LT(cell.second >> 4, 8) << colour;
  }
}

}  // namespace
