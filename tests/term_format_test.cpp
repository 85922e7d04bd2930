/*
 * Pins down the exact bytes writeTerm gives for a screen: one line for each row, a 24-bit colour
 * sequence where the colours change, UTF-8 glyphs for the cells, and a reset before the line feed.
 * Each test sets cells in a blank screen, collects the output through writtenBy and compares whole
 * lines.
 */
#include "formats/display/term_format.hpp"

#include <gtest/gtest.h>

#include <string>

#include "picture_input.hpp"

namespace {

Screen blankScreen() { return Screen::blank({40, 25}); }

// Line `index` of `text`, counted from 0 and without its line feed; the text must have more than
// `index` line feeds.
std::string line(const std::string& text, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = text.find('\n', start) + 1;
  }
  return text.substr(start, text.find('\n', start) - start);
}

TEST(TermFormatTest, DrawsTwentyFiveColouredLinesOfVgaGlyphs) {
  Screen screen = blankScreen();
  const std::uint8_t first[] = {0x01, 0x03, 0x7F, 0xC9, 0xDB, 0x00, 0xFF, 'A'};
  for (std::size_t cell = 0; cell < 1000; ++cell) {
    // The low four bits, 14, give the yellow foreground and the high four, 1, the blue background.
    setCell(screen, cell, cell < 8 ? first[cell] : ' ', 0x1E);  // yellow on blue
  }
  const std::string text = writtenBy(writeTerm, screen);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_EQ(line(text, 0), "\x1b[38;2;255;255;85;48;2;0;0;170m☺♥⌂╔█  A" + std::string(32, ' ') +
                               "\x1b[0m");
  EXPECT_EQ(line(text, 24), "\x1b[38;2;255;255;85;48;2;0;0;170m" + std::string(40, ' ') + "\x1b[0m");
}

TEST(TermFormatTest, ShowsAPictureOfAnyWidthALineARow) {
  Screen screen = Screen::blank({80, 3});
  setCell(screen, 79, 'z', 0x07);       // the last cell of the first row
  setCell(screen, 2 * 80, 'a', 0x07);   // the first of the last row
  const std::string text = writtenBy(writeTerm, screen);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  const std::string grey = "\x1b[38;2;170;170;170;48;2;0;0;0m";
  EXPECT_EQ(line(text, 0), grey + std::string(79, ' ') + "z\x1b[0m");
  EXPECT_EQ(line(text, 2), grey + "a" + std::string(79, ' ') + "\x1b[0m");
}

TEST(TermFormatTest, ShowsBitSevenAsABrightBackgroundOnlyWithIceColours) {
  Screen screen = blankScreen();
  // Without iceColors only bits 4 to 6 name the background, 4 or red; with it bit 7 counts too,
  // giving 12 or light red.
  setCell(screen, 0, ' ', 0xC7);  // light grey on red, bit 7 set
  const std::string blinking = line(writtenBy(writeTerm, screen), 0);
  screen.iceColors = true;
  const std::string bright = line(writtenBy(writeTerm, screen), 0);
  const std::string red = "\x1b[38;2;170;170;170;48;2;170;0;0m ";
  const std::string lightRed = "\x1b[38;2;170;170;170;48;2;255;85;85m ";
  const std::string black = "\x1b[38;2;170;170;170;48;2;0;0;0m ";
  EXPECT_EQ(blinking.substr(0, red.size()), red);
  EXPECT_EQ(bright.substr(0, lightRed.size()), lightRed);
  // The colours change at the second cell, and only there.
  EXPECT_EQ(bright, lightRed + black + std::string(38, ' ') + "\x1b[0m");
}

}  // namespace
