#include "formats/text_art/avatar_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/art/sauce.hpp"
#include "io/stream_io.hpp"
#include "picture_input.hpp"
#include "sauce_record.hpp"

namespace {

ReadOutcome readAvatarBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options,
                     [&options](const InputFile& input, Picture* picture, std::string* problem) {
                       return readAvatar(input, options.columns, picture, problem);
                     });
}

using Cells = std::vector<std::pair<std::pair<int, int>, const char*>>;

// ^V and its command's code, then the arguments.
std::string command(char code, const std::string& arguments = "") {
  return std::string("\x16") + code + arguments;
}

// The expectations follow Avatar/0's commands: ^V^A a (attribute a), ^V^B (blink on), ^V^C to
// ^V^F (up, down, left, right), ^V^G (clear to the end of the row), ^V^H r c (row, column
// from 1), ^Y c n (c, n times), ^L (clear, home, attribute 3); the rest is the ANSI terminal's,
// 80 columns wide.
TEST(AvatarFormatTest, DrawsAsItsCommandsSay) {
  const struct {
    const char* name;
    std::string avt;
    Cells cells;  // (column, row) -> "character/attribute"
    unsigned rows;
  } cases[] = {
      {"plain text, light grey on black", "ab", {{{0, 0}, "61/07"}, {{1, 0}, "62/07"}}, 1},
      {"^V^A: the attribute, bit 7 blinking", "a" + command(1, "\x1f") + "b" + command(1, "\xce") + "c",
       {{{0, 0}, "61/07"}, {{1, 0}, "62/1F"}, {{2, 0}, "63/CE"}}, 1},
      {"^V^B: blink on, until an attribute says otherwise",
       command(1, "\x1f") + command(2) + "a" + command(1, "\x1f") + "b",
       {{{0, 0}, "61/9F"}, {{1, 0}, "62/1F"}}, 1},
      {"^V^E and ^V^F: left and right, stopping at the edges",
       "ab" + command(5) + command(5) + command(5) + "c" + command(6) + "d",
       {{{0, 0}, "63/07"}, {{1, 0}, "62/07"}, {{2, 0}, "64/07"}}, 1},
      {"^V^C and ^V^D: up and down, stopping at the top",
       "a" + command(4) + command(4) + "b" + command(3) + command(3) + command(3) + "c",
       {{{0, 0}, "61/07"}, {{1, 2}, "62/07"}, {{2, 0}, "63/07"}}, 3},
      {"^V^F stops at the last column", std::string(79, 'x') + command(6) + "y" + "z",
       {{{79, 0}, "79/07"}, {{0, 1}, "7A/07"}}, 2},
      {"^V^G: blanks to the end of the row in the current colours",
       command(1, "\x4f") + "ab" + command(5) + command(7) + "\n" + command(1, "\x10") + command(7),
       {{{0, 0}, "61/4F"}, {{1, 0}, "20/4F"}, {{79, 0}, "20/4F"}, {{0, 1}, "20/10"},
        {{79, 1}, "20/10"}}, 2},
      {"^V^H: row, then column, from 1", command(8, "\x03\x05") + "a" + command(8, "\x01\x01") + "b",
       {{{4, 2}, "61/07"}, {{0, 0}, "62/07"}}, 3},
      {"^V^H: 0 is 1, a column past the last is the last", command(8, std::string("\0\0", 2)) + "a" +
       command(8, "\x02\xc8") + "b", {{{0, 0}, "61/07"}, {{79, 1}, "62/07"}}, 2},
      {"^Y: the character, that many times", "\x19x\x03y", {{{2, 0}, "78/07"}, {{3, 0}, "79/07"}},
       1},
      {"^Y: no times at all for 0", std::string("\x19x\0y", 4), {{{0, 0}, "79/07"}}, 1},
      {"^Y: a control character is drawn, and wraps", "\x19\n\x51",
       {{{0, 0}, "0A/07"}, {{79, 0}, "0A/07"}, {{0, 1}, "0A/07"}, {{1, 1}, "20/07"}}, 2},
      {"a Ctrl-Z among the arguments is an argument", command(1, "\x1a") + "\x19z\x1a" + "a",
       {{{25, 0}, "7A/1A"}, {{26, 0}, "61/1A"}}, 1},
      {"^L: clears, goes home, draws in attribute 3", command(1, "\x1f") + "ab\ncd\x0c" + "e",
       {{{0, 0}, "65/03"}, {{1, 0}, "20/07"}}, 1},
      {"^V before another code is dropped with it", "a" + command(9) + "b" + command(0x16) + "c",
       {{{1, 0}, "62/07"}, {{2, 0}, "63/07"}}, 1},
      {"ANSI sequences and controls", "\x1b[31ma\x1b[2;3Hb\r\nc\td",
       {{{0, 0}, "61/04"}, {{2, 1}, "62/04"}, {{0, 2}, "63/04"}, {{8, 2}, "64/04"}}, 3},
      {"an attribute, then SGR", command(1, "\x1c") + "\x1b[1ma\x1b[0mb",
       {{{0, 0}, "61/1C"}, {{1, 0}, "62/07"}}, 1},
      {"bold brightens an attribute's foreground", command(1, "\x01") + "\x1b[1ma",
       {{{0, 0}, "61/09"}}, 1},
      {"SGR 25 ends an attribute's blink", command(1, "\xce") + "\x1b[25ma",
       {{{0, 0}, "61/4E"}}, 1},
      {"an attribute ends SGR's bold and reverse", "\x1b[1;7m" + command(1, "\x12") + "a",
       {{{0, 0}, "61/12"}}, 1},
      {"Ctrl-Z in the text ends the picture", "a\x1a" "b", {{{1, 0}, "20/07"}}, 1},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readAvatarBytes(c.avt);
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size.columns, 80U) << c.name;
    EXPECT_EQ(outcome.screen.size.rows, c.rows) << c.name;
    EXPECT_FALSE(outcome.screen.iceColors) << c.name;
    for (const auto& [where, expected] : c.cells) {
      EXPECT_EQ(cellAt(outcome.screen, where.first, where.second), expected)
          << c.name << " at " << where.first << "," << where.second;
    }
  }
}

TEST(AvatarFormatTest, RefusesACommandTheEndCutsShort) {
  const struct {
    std::string avt;
    const char* problem;
  } cases[] = {
      {"a\x16", "the file ends inside ^V, whose command is missing"},
      {"a" + command(1), "the file ends inside ^V^A (attribute), whose attribute is missing"},
      {"a" + command(8), "the file ends inside ^V^H (cursor position), whose row and column are "
                         "missing"},
      {"a" + command(8, "\x01"), "the file ends inside ^V^H (cursor position), whose column is "
                                 "missing"},
      {"a\x19", "the file ends inside ^Y (repeat), whose character and count are missing"},
      {"a\x19x", "the file ends inside ^Y (repeat), whose count is missing"},
      {"a\x19x" + sauceEnding(1, 5, 80, false, 0),
       "the file ends inside ^Y (repeat), whose count is missing"},
      {"\x1a" "a", kNothingButItsEnd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readAvatarBytes(c.avt).problem, c.problem) << c.avt;
  }
}

TEST(AvatarFormatTest, TakesItsWidthFromTheUserOrSauce) {
  ConversionOptions forty;
  forty.columns = 40;
  EXPECT_EQ(readAvatarBytes("a").screen.size.columns, 80U);
  EXPECT_EQ(readAvatarBytes("a" + sauceEnding(1, 5, 100, true, 0)).screen.size.columns, 100U);
  EXPECT_TRUE(readAvatarBytes("a" + sauceEnding(1, 5, 100, true, 0)).screen.iceColors);
  EXPECT_EQ(readAvatarBytes("a" + sauceEnding(1, 5, 100, false, 0), forty).screen.size.columns,
            40U);
}

// SGR 104 is bright blue, colour 9: a background only where SAUCE says iCE colours, else its
// dark partner.
TEST(AvatarFormatTest, ShowsABrightBackgroundWhereSauceSaysIceColours) {
  const struct {
    bool ice;
    const char* cell;
  } cases[] = {{true, "61/97"}, {false, "61/17"}};
  for (const auto& c : cases) {
    const ReadOutcome outcome = readAvatarBytes("\x1b[104ma" + sauceEnding(1, 5, 80, c.ice, 0));
    ASSERT_EQ(outcome.problem, "") << c.ice;
    EXPECT_EQ(cellAt(outcome.screen, 0, 0), c.cell) << c.ice;
  }
}

TEST(AvatarFormatTest, AHugeCursorMoveAllocatesNoMoreThanThePictureLimit) {
  const ReadOutcome whole = readAvatarBytes("\x1b[999999999Ba");
  EXPECT_NE(whole.problem.find("read whole"), std::string::npos) << whole.problem;
  // Reading stops at the end of the block where the picture grew too large, here inside a
  // repeat: that is no file cut short.
  std::string stopped = "\x1b[999999999Ba";
  stopped.resize(CELLPACK_READ_BLOCK_SIZE - 1, 'b');
  stopped += "\x19x\x05";
  const ReadOutcome inside = readAvatarBytes(stopped);
  EXPECT_NE(inside.problem.find("read whole"), std::string::npos) << inside.problem;
  ConversionOptions options;
  options.size = ScreenSize{80, 25};
  options.at = CellPosition{0, 999999999};
  const ReadOutcome window = readAvatarBytes("\x1b[999999999Ba", options);
  ASSERT_EQ(window.problem, "");
  EXPECT_EQ(cellAt(window.screen, 0, 0), "61/07");
}

}  // namespace
