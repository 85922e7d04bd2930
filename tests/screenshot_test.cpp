/*
 * Draws text screens to PNG, decodes the PNG and has the cells read back from its pixels, then
 * checks that the recovered screen draws the same picture. Different cells can look identical, so
 * the broad test compares redrawn pixels, while a second one compares bytes for cells chosen to
 * have a single reading. The last feeds hand-built bitmaps that must be refused.
 */
#include "formats/picture/screenshot.hpp"

#include <gtest/gtest.h>

#include "formats/display/png_format.hpp"
#include "picture_bytes.hpp"

namespace {

// A screen of every character on a spread of attributes, bright backgrounds among them when
// `ice`.
Screen everyCharacter(ScreenSize size, bool ice) {
  Screen screen = Screen::blank(size);
  screen.iceColors = ice;
  for (std::size_t cell = 0; cell < size.cells(); ++cell) {
    // 7 and 37 are odd, so both products run through all 256 byte values before repeating; even
    // the smallest screen used, 40 x 25 with 1000 cells, shows every character.
    screen.cells[2 * cell] = static_cast<std::uint8_t>(cell * 7 % 256);
    const auto attribute = static_cast<std::uint8_t>(cell * 37 % 256);
    // Without iCE colours bit 7 is cleared, keeping backgrounds to 0-7: cell 4 gets 4 * 37 = 148 =
    // 0x94, stored as 0x14.
    screen.cells[2 * cell + 1] = ice ? attribute : static_cast<std::uint8_t>(attribute & 0x7F);
  }
  return screen;
}

// The screen read back from its PNG as the PNG writer draws it.
bool readBack(const Screen& screen, Screen* read, std::string* how) {
  std::string png;
  std::string error;
  DecodedPicture picture;
  // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot stand in a
  // function returning bool.
  EXPECT_TRUE(writePng(screen, &png, &error)) << error;
  EXPECT_TRUE(decodePicture(png, &picture, &error)) << error;
  const VgaGlyphs* tall = vgaGlyphs(kTallGlyphHeight, &error);
  const VgaGlyphs* short_ = vgaGlyphs(kShortGlyphHeight, &error);
  // The tall font is dereferenced and so must be there; the short one is passed on as a pointer.
  return tall != nullptr && readExactScreen(picture, *tall, short_, read, how);
}

TEST(ScreenshotTest, AScreensPngReadsBackAsCellsThatDrawIt) {
  const struct {
    ScreenSize size;
    bool ice;
    const char* how;
  } cases[] = {
      {{80, 25}, false, "9 x 16 pixels"}, {{80, 25}, true, "9 x 16 pixels"},
      {{40, 25}, false, "18 x 16 pixels"}, {{80, 50}, true, "9 x 8 pixels"},
      {{80, 43}, false, "9 x 8 pixels"},  {{132, 30}, false, "9 x 16 pixels"},
  };
  for (const auto& c : cases) {
    const Screen screen = everyCharacter(c.size, c.ice);
    Screen read;
    std::string how;
    ASSERT_TRUE(readBack(screen, &read, &how)) << c.size.columns << "x" << c.size.rows;
    EXPECT_EQ(how, c.how);
    EXPECT_EQ(read.size, c.size);
    // Cells that draw alike may differ; their PNG may not.
    std::string again;
    std::string png;
    std::string error;
    ASSERT_TRUE(writePng(read, &again, &error)) << error;
    ASSERT_TRUE(writePng(screen, &png, &error)) << error;
    DecodedPicture first;
    DecodedPicture second;
    ASSERT_TRUE(decodePicture(png, &first, &error)) << error;
    ASSERT_TRUE(decodePicture(again, &second, &error)) << error;
    // Equal sizes must be settled before the rows are read, because both buffers are sized from
    // the first picture's width.
    ASSERT_EQ(first.width(), second.width());
    ASSERT_EQ(first.height(), second.height());
    std::vector<std::uint8_t> one(3 * std::size_t{first.width()});
    std::vector<std::uint8_t> other(one.size());
    for (std::uint32_t y = 0; y < first.height(); ++y) {
      first.row(y, one.data());
      second.row(y, other.data());
      ASSERT_EQ(one, other) << c.size.columns << "x" << c.size.rows << ", row " << y;
    }
  }
}

TEST(ScreenshotTest, TakesTheCellsThemselvesWhereTheyDrawAlone) {
  Screen screen = Screen::blank({80, 25});
  // Swapping the colours gives no second reading here: 0xDF in 0x3C would also be 0xDC in 0xC3,
  // but background 12 needs iCE colours.
  const std::uint8_t cells[][2] = {{'A', 0x1F}, {0xC4, 0x4E}, {0xDF, 0x3C}, {' ', 0x60}, {0xDB, 0x0D}};
  for (std::size_t at = 0; at < std::size(cells); ++at) {
    screen.cells[2 * at] = cells[at][0];
    screen.cells[2 * at + 1] = cells[at][1];
  }
  Screen read;
  std::string how;
  ASSERT_TRUE(readBack(screen, &read, &how));
  for (std::size_t at = 0; at < std::size(cells); ++at) {
    EXPECT_EQ(read.cells[2 * at], cells[at][0]) << at;
    EXPECT_EQ(read.cells[2 * at + 1], cells[at][1]) << at;
  }
  // The blank cells beyond, light grey spaces on black, draw black: a space on black.
  EXPECT_EQ(read.character(79, 24), ' ');
  EXPECT_EQ(read.attribute(79, 24), 0x00);
  EXPECT_FALSE(read.iceColors);
}

TEST(ScreenshotTest, APictureOfNoGridIsNoScreen) {
  std::string error;
  const VgaGlyphs* tall = vgaGlyphs(kTallGlyphHeight, &error);
  ASSERT_NE(tall, nullptr) << error;
  const struct {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<Pixel> pixels;
  } cases[] = {
      {"a size no cells make", 10, 16, std::vector<Pixel>(160, vga(1))},
      {"a colour not the VGA's", 9, 16, std::vector<Pixel>(144, Pixel{1, 2, 3})},
      {"three colours in a cell", 9, 16, [] {
         std::vector<Pixel> pixels(144, vga(1));
         pixels[0] = vga(2);
         pixels[1] = vga(3);
         return pixels;
       }()},
      {"two colours in no glyph's pattern", 9, 16, [] {
         std::vector<Pixel> pixels(144, vga(1));
         // Pixel 143 = 15 * 9 + 8 lies in the ninth column, which VGA leaves blank or copies from
         // the eighth, so no glyph lights it alone.
         pixels[143] = vga(2);
         return pixels;
       }()},
  };
  for (const auto& c : cases) {
    DecodedPicture picture;
    // Decoding has to succeed first, so that the refusal below comes from reading the cells.
    ASSERT_TRUE(decodePicture(bmpOf(c.width, c.height, c.pixels), &picture, &error)) << error;
    Screen read;
    std::string how;
    EXPECT_FALSE(readExactScreen(picture, *tall, nullptr, &read, &how)) << c.name;
  }
}

}  // namespace
