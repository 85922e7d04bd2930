#include "formats/screen/vga_palette.hpp"

#include <gtest/gtest.h>

namespace {

// Each expected colour is the least of (r - R)² + (g - G)² + (b - B)² over the palette's RGB
// values, worked out by hand; the comments give the nearest distances.
TEST(VgaPaletteTest, FindsTheNearestColour) {
  const struct {
    const char* name;
    Rgb colour;
    int foreground;  // of all 16 (a background with iCE colours too)
    int background;  // of the first 8
  } cases[] = {
      {"black", {0, 0, 0}, 0, 0},
      {"brown, not dark yellow", {170, 85, 0}, 6, 6},
      {"light grey", {170, 170, 170}, 7, 7},
      {"dark grey: brown 14450, black and light grey 21675", {85, 85, 85}, 8, 6},
      {"light red: brown 14450, red 21675", {255, 85, 85}, 12, 6},
      {"yellow: light grey 21675, brown 43350", {255, 255, 85}, 14, 7},
      {"white", {255, 255, 255}, 15, 7},
      // The 256-colour cube (levels 0, 95, 135, 175, 215, 255) and its greys (8 + 10 n).
      {"cube 196: red 7225, light red 14450", {255, 0, 0}, 4, 4},
      {"cube 21: blue 7225, light blue 14450", {0, 0, 255}, 1, 1},
      {"cube 59: dark grey 300; brown 14750, light grey 16875", {95, 95, 95}, 8, 6},
      {"grey 232: black 192", {8, 8, 8}, 0, 0},
      {"grey 243: dark grey 3267, light grey 8112", {118, 118, 118}, 8, 7},
      {"grey 244: light grey 5292, dark grey 5547", {128, 128, 128}, 7, 7},
      {"grey 255: white 867, light grey 13872", {238, 238, 238}, 15, 7},
      // Ties go to the lower colour.
      {"black and blue tie at 7225", {0, 0, 85}, 0, 0},
      {"cube 208: brown and light red tie at 9725", {255, 135, 0}, 6, 6},
      {"light green; green, cyan and light grey tie at 21675", {85, 255, 85}, 10, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(nearestVgaColour(c.colour, 16)), c.foreground) << c.name;
    EXPECT_EQ(static_cast<int>(nearestVgaColour(c.colour, 8)), c.background) << c.name;
  }
}

}  // namespace
