/*
 * Screens of chosen sizes, fonts and palettes are given to pngSize, which works out the picture's
 * pixels, and to whyNoPng, which returns "" or the reason for a refusal. No PNG is drawn, so even
 * sizes far over the pixel limit cost nothing to test.
 */
#include "formats/display/png_size.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// GoogleTest finds this by the namespace of PixelSize, so it stands outside the unnamed one below;
// failures then read "720 x 400".
void PrintTo(const PixelSize& size, std::ostream* out) {
  *out << size.width << " x " << size.height;
}

namespace {

// A screen of `columns` x `rows` cells, with a font of its own `fontHeight` pixels high when
// one is given, and a palette when asked. Its cells do not count.
Screen screenOf(std::uint32_t columns, std::uint32_t rows, std::optional<std::uint8_t> fontHeight,
                bool palette = false) {
  Screen screen;
  screen.size = {columns, rows};
  if (fontHeight) {
    screen.font = Font{};
    screen.font->height = *fontHeight;
  }
  if (palette) {
    screen.palette = Palette{};
  }
  return screen;
}

TEST(PngSizeTest, DrawsEachCellAsTheTextModeOrItsOwnFontDoes) {
  // Without a font of its own a cell is 9 pixels wide, with one it is 8, and 40 columns are
  // doubled: 40 x 9 x 2 is 720 and 40 x 8 x 2 is 640. Rows are 16 pixels high, or 8 at 43 and 50
  // rows: 43 x 8 is 344, but 51 x 16 is 816. A palette changes none of this.
  const struct {
    const char* name;
    Screen screen;
    PixelSize size;
  } cases[] = {
      {"40 x 25, doubled across", screenOf(40, 25, {}), {720, 400}},
      {"80 x 25", screenOf(80, 25, {}), {720, 400}},
      {"80 x 43, the 8 x 8 font", screenOf(80, 43, {}), {720, 344}},
      {"80 x 50, the 8 x 8 font", screenOf(80, 50, {}), {720, 400}},
      {"80 x 50 with a palette", screenOf(80, 50, {}, true), {720, 400}},
      {"40 x 25 with a palette", screenOf(40, 25, {}, true), {720, 400}},
      {"80 x 51, no text mode's", screenOf(80, 51, {}), {720, 816}},
      {"132 x 30", screenOf(132, 30, {}), {1188, 480}},
      {"80 x 50, a font of 16", screenOf(80, 50, 16), {640, 800}},
      {"80 x 25, a font of 8 and a palette", screenOf(80, 25, 8, true), {640, 200}},
      {"40 x 25, a font of 16, doubled across", screenOf(40, 25, 16), {640, 400}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pngSize(c.screen), c.size) << c.name;
    EXPECT_EQ(whyNoPng(c.screen), "") << c.name;
  }
}

TEST(PngSizeTest, RefusesWhatLibansiloveDoesNotDrawOrTooManyPixels) {
  const std::string tooLarge =
      "a PNG picture holds at most 100000000 pixels, and this one would be ";
  const std::string takeAPart = "; take a part of it with --size COLUMNSxROWS and --at COLUMN,ROW";
  // Each limit is tried at its last accepted value and just past it. One row over 100 x 5000 adds
  // 25 pixels of height, and 800 x 125025 is 100020000 pixels. The 40-column case is refused by
  // its doubled width, 720.
  const struct {
    const char* name;
    Screen screen;
    std::string problem;
  } cases[] = {
      {"32767 columns", screenOf(32767, 1, {}), ""},
      {"32768 columns", screenOf(32768, 1, {}),
       "a PNG picture is drawn at most 32767 columns wide"},
      {"a font of 1", screenOf(80, 25, 1), ""},
      {"a font of 32", screenOf(80, 25, 32), ""},
      {"a font of 33", screenOf(80, 25, 33),
       "a PNG picture is drawn in a font 1 to 32 pixels high, and the picture's own is 33; write "
       ".xb to keep it"},
      {"a font of 0", screenOf(80, 25, 0),
       "a PNG picture is drawn in a font 1 to 32 pixels high, and the picture's own is 0; write "
       ".xb to keep it"},
      // 800 x 125000 pixels: the most.
      {"100 x 5000, a font of 25", screenOf(100, 5000, 25), ""},
      {"100 x 5001, a font of 25", screenOf(100, 5001, 25), tooLarge + "800 x 125025" + takeAPart},
      {"80 x 50000", screenOf(80, 50000, {}), tooLarge + "720 x 800000" + takeAPart},
      {"40 x 65535", screenOf(40, 65535, {}), tooLarge + "720 x 1048560" + takeAPart},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(whyNoPng(c.screen), c.problem) << c.name;
  }
}

}  // namespace
