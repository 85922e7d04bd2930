/*
 * Feeds Avatar byte strings to readAvatar by way of readPicture and checks either the screen that
 * results or the text of the refusal. command() builds the ^V sequences, and sauceEnding() appends
 * a SAUCE record where a test needs one. Screens are compared cell by cell through cellAt(), as
 * hexadecimal "character/attribute" pairs. After the drawing commands come files cut short,
 * refused commands, the sources of the width and the iCE flag, and a cursor move too large to
 * store.
 */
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
  // The reader is handed the columns alone, while size and at go to readPicture with the rest of
  // the options. The lambda refers to the parameter, which lives until readPicture has returned.
  return readPicture(bytes, options,
                     [&options](const InputFile& input, Picture* picture, std::string* problem) {
                       return readAvatar(input, options.columns, picture, problem);
                     });
}

using Cells = std::vector<std::pair<std::pair<int, int>, const char*>>;

// ^V and its command's code, then the arguments.
std::string command(char code, const std::string& arguments = "") {
  // Appending the code as a char lets it be 0 and keeps it apart from the \x16 escape, which would
  // take in any hex digits that followed. Arguments given as a plain literal end at their first
  // zero byte, so callers with a zero among them pass a std::string with a length.
  return std::string("\x16") + code + arguments;
}

// The expectations follow Avatar/0's commands: ^V^A a (attribute a), ^V^B (blink on), ^V^C to
// ^V^F (up, down, left, right), ^V^G (clear to the end of the row), ^V^H r c (row, column
// from 1), ^Y c n (c, n times), ^L (clear, home, attribute 3); AVT/0+'s ^V^L a r c (attribute
// a, then r rows of c cells cleared from the cursor, which stays) and ^V^Y n p... c (the n
// bytes of the pattern, c times); CR back to column 0, as on a terminal; the rest is the ANSI
// terminal's, 80 columns wide.
TEST(AvatarFormatTest, DrawsAsItsCommandsSay) {
  // In the row that joins ^V^Y and ^V^L, AB three times fills columns 0 to 5 and | takes 6. The
  // clear then covers columns 7 to 11 of two rows, and since the cursor stays at 7, |end
  // overwrites 7 to 10 and leaves 11 blank in 1F.
  const struct {
    const char* name;
    std::string avt;
    // Just the listed cells are compared, so some rows also name blanks beside the drawing to show
    // where it stopped. In the row for ^V^E and ^V^F the cursor stands at column 2 after ab; three
    // moves left reach 1, 0 and 0, c overwrites a, and the move right skips b, leaving c, b, d. A
    // repeat count of 0x51 is 81: 80 copies fill row 0 and the last wraps to row 1.
    Cells cells;  // (column, row) -> "character/attribute"
    // Cleared rows count as drawn: a followed by ^V^L over 3 rows gives 3. After 80 characters the
    // cursor has already wrapped to row 1, so CR LF takes it to row 2 and y makes 3 rows. ^L
    // starts the count again, as two drawn rows become 1.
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
      {"^V^G at the last column clears it", std::string(80, 'x') + command(8, "\x01\x50") +
       command(1, "\x4f") + command(7), {{{78, 0}, "78/07"}, {{79, 0}, "20/4F"}}, 1},
      {"a lone CR goes back to column 0, and the text after it overwrites the row",
       "ABCDEF\rXY\r\nz",
       {{{0, 0}, "58/07"}, {{1, 0}, "59/07"}, {{2, 0}, "43/07"}, {{5, 0}, "46/07"},
        {{0, 1}, "7A/07"}}, 2},
      {"CR LF after a full row: the row wrapped, and one more", std::string(80, 'x') + "\r\ny",
       {{{79, 0}, "78/07"}, {{0, 1}, "20/07"}, {{0, 2}, "79/07"}}, 3},
      {"^V^Y: the pattern, that many times; then ^V^L: attribute 1F, 2 rows of 5 cells "
       "cleared from the cursor, which stays",
       command(0x19, "\x02" "AB" "\x03") + "|" + command(0x0c, "\x1f\x02\x05") + "|end",
       {{{0, 0}, "41/07"}, {{1, 0}, "42/07"}, {{4, 0}, "41/07"}, {{5, 0}, "42/07"},
        {{6, 0}, "7C/07"}, {{7, 0}, "7C/1F"}, {{8, 0}, "65/1F"}, {{10, 0}, "64/1F"},
        {{11, 0}, "20/1F"}, {{12, 0}, "20/07"}, {{6, 1}, "20/07"}, {{7, 1}, "20/1F"},
        {{11, 1}, "20/1F"}, {{12, 1}, "20/07"}}, 2},
      {"^V^Y: controls and Ctrl-Z in the pattern are drawn",
       command(0x19, "\x03\n\x1a\x16\x02") + "a",
       {{{0, 0}, "0A/07"}, {{1, 0}, "1A/07"}, {{2, 0}, "16/07"}, {{5, 0}, "16/07"},
        {{6, 0}, "61/07"}}, 1},
      {"^V^Y: an empty pattern, or a count of 0, draws nothing",
       command(0x19, std::string("\0\x05", 2)) + command(0x19, std::string("\x01x\0", 3)) + "a",
       {{{0, 0}, "61/07"}, {{1, 0}, "20/07"}}, 1},
      {"^V^L: the area stops at the right edge", std::string(78, 'x') +
       command(0x0c, "\x4f\x01\x05") + "y",
       {{{77, 0}, "78/07"}, {{78, 0}, "79/4F"}, {{79, 0}, "20/4F"}}, 1},
      {"^V^L: no rows clears nothing, but sets the attribute",
       "ab" + command(0x0c, std::string("\x4f\0\x05", 3)) + "c",
       {{{1, 0}, "62/07"}, {{2, 0}, "63/4F"}, {{3, 0}, "20/07"}}, 1},
      {"^V^L: rows below the last drawn are drawn", "a" + command(0x0c, "\x10\x03\x01"),
       {{{1, 0}, "20/10"}, {{1, 2}, "20/10"}, {{2, 2}, "20/07"}}, 3},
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
    // No row carries SAUCE or sets columns, so the width is the default 80 and bit 7 of an
    // attribute means blinking: CE blinks, and SGR 25 turns it into 4E.
    EXPECT_EQ(outcome.screen.size.columns, 80U) << c.name;
    EXPECT_EQ(outcome.screen.size.rows, c.rows) << c.name;
    EXPECT_FALSE(outcome.screen.iceColors) << c.name;
    for (const auto& [where, expected] : c.cells) {
      EXPECT_EQ(cellAt(outcome.screen, where.first, where.second), expected)
          << c.name << " at " << where.first << "," << where.second;
    }
  }
}

// The message names just the arguments still missing, so ^V^H followed by one byte lacks its
// column alone. A pattern length of 3 with two bytes left is cut short, while a length of 2 with
// the same bytes lacks its count. The bytes of a SAUCE record after ^Y x are not taken for the
// count. In the last row Ctrl-Z ends the picture before anything is drawn.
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
      {"a" + command(0x0c), "the file ends inside ^V^L (clear an area), whose attribute, rows and "
                            "columns are missing"},
      {"a" + command(0x0c, "\x07"), "the file ends inside ^V^L (clear an area), whose rows and "
                                    "columns are missing"},
      {"a" + command(0x0c, "\x07\x01"), "the file ends inside ^V^L (clear an area), whose "
                                        "columns are missing"},
      {"a" + command(0x19), "the file ends inside ^V^Y (repeat a pattern), whose length, pattern "
                            "and count are missing"},
      {"a" + command(0x19, "\x03xy"), "the file ends inside ^V^Y (repeat a pattern), whose "
                                      "pattern is cut short"},
      {"a" + command(0x19, "\x02xy"), "the file ends inside ^V^Y (repeat a pattern), whose count "
                                      "is missing"},
      {"\x1a" "a", kNothingButItsEnd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readAvatarBytes(c.avt).problem, c.problem) << c.avt;
  }
}

// A command after ^V that is not read is refused, named with the offset of its ^V, rather than
// its arguments drawn as text.
TEST(AvatarFormatTest, RefusesTheCommandsItDoesNotRead) {
  const struct {
    std::string avt;
    // Codes below 0x20 are shown with a caret, those from 0x20 up in hex. The first refused
    // command decides the message, so the later ^V^N in the first row goes unmentioned. In the
    // last row the second 0x16 is the attribute of ^V^A, so the refused ^V is at byte 3 and not at
    // 2.
    const char* problem;
  } cases[] = {
      {"a" + command(9) + "b" + command(0x0e),
       "^V^I (insert mode) at byte 1 is an Avatar command that is not read"},
      {command(0x0a, "\x01\x01\x01\x02\x02"),
       "^V^J (scroll an area up) at byte 0 is an Avatar command that is not read"},
      {command(0x0b, "\x01\x01\x01\x02\x02"),
       "^V^K (scroll an area down) at byte 0 is an Avatar command that is not read"},
      {"ab" + command(0x0d, "\x07x\x01\x01"),
       "^V^M (fill an area) at byte 2 is an Avatar command that is not read"},
      {command(0x0e), "^V^N (delete a character) at byte 0 is an Avatar command that is not read"},
      {"a" + command(0x16) + "c", "^V^V at byte 1 is no Avatar command"},
      {"a" + command(0x1a), "^V^Z at byte 1 is no Avatar command"},
      {command('\0'), "^V^@ at byte 0 is no Avatar command"},
      {command(' '), "^V followed by 0x20 at byte 0 is no Avatar command"},
      {"abc" + command('A'), "^V followed by 0x41 at byte 3 is no Avatar command"},
      {command(1, "\x16") + command('\x7f'), "^V followed by 0x7F at byte 3 is no Avatar command"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readAvatarBytes(c.avt).problem, c.problem) << c.avt;
  }
}

// A width from the user wins over SAUCE, and SAUCE over the default of 80. The third argument of
// sauceEnding() is the width and the fourth the iCE flag, as the expectations show.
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
    // Attribute 97 is background 9 and foreground 7, with bit 7 used for brightness. Without iCE
    // colours that bit would mean blinking, so it is dropped and 9 becomes 1.
    const char* cell;
  } cases[] = {{true, "61/97"}, {false, "61/17"}};
  for (const auto& c : cases) {
    const ReadOutcome outcome = readAvatarBytes("\x1b[104ma" + sauceEnding(1, 5, 80, c.ice, 0));
    ASSERT_EQ(outcome.problem, "") << c.ice;
    EXPECT_EQ(cellAt(outcome.screen, 0, 0), c.cell) << c.ice;
  }
}

TEST(AvatarFormatTest, AHugeCursorMoveAllocatesNoMoreThanThePictureLimit) {
  // Moves down 999999999 rows and draws one cell; kept whole, at 80 columns, that would take about
  // 80 billion cells. Just a fragment of the message is matched.
  const ReadOutcome whole = readAvatarBytes("\x1b[999999999Ba");
  EXPECT_NE(whole.problem.find("read whole"), std::string::npos) << whole.problem;
  // Reading stops at the end of the block where the picture grew too large, here inside a
  // repeat: that is no file cut short.
  std::string stopped = "\x1b[999999999Ba";
  // Pads with b so that ^Y becomes the last byte of the first block and its character and count
  // fall in the second. The block has to be longer than the 13 bytes already there, or resize
  // would cut them.
  stopped.resize(CELLPACK_READ_BLOCK_SIZE - 1, 'b');
  stopped += "\x19x\x05";
  const ReadOutcome inside = readAvatarBytes(stopped);
  EXPECT_NE(inside.problem.find("read whole"), std::string::npos) << inside.problem;
  ConversionOptions options;
  options.size = ScreenSize{80, 25};
  // Puts the top of an 80 by 25 window on the very row the cursor moves to, so 2000 cells are
  // enough and the a shows at row 0 of the window.
  options.at = CellPosition{0, 999999999};
  const ReadOutcome window = readAvatarBytes("\x1b[999999999Ba", options);
  ASSERT_EQ(window.problem, "");
  EXPECT_EQ(cellAt(window.screen, 0, 0), "61/07");
}

}  // namespace
