/*
 * Checks how PCBoard @ codes become a picture: which cell each byte lands in, which colours it
 * takes, how wide and tall the screen is, and which input is refused. Most tests go through
 * readPcboardBytes, which passes a string of bytes through the reader and gets back a problem text
 * and a screen; an empty problem means the read succeeded. The last test leaves the reader out and
 * drives a PcboardTerminal over a Picture by hand, to reach its draw call directly.
 */
#include "formats/text_art/pcboard_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/art/sauce.hpp"
#include "formats/text_art/pcboard_terminal.hpp"
#include "picture_input.hpp"
#include "sauce_record.hpp"

namespace {

// The options take effect in two places: readPicture gets them whole, and the lambda takes the
// width and the replace choice from them. The lambda holds them by reference, so it may run only
// while this call lasts.
ReadOutcome readPcboardBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options,
                     [&options](const InputFile& input, Picture* picture, std::string* problem) {
                       // Only the replace choice is copied. The other choices keep their defaults,
                       // so an option added to a test that the reader takes through
                       // EncodingChoices must be copied here too.
                       EncodingChoices choices;
                       choices.replace = options.replace;
                       return readPcboard(input, options.columns, choices, picture, problem);
                     });
}

using Cells = std::vector<std::pair<std::pair<int, int>, const char*>>;

// The expectations are what the ansilove renderer draws of the same bytes (its PCBoard loader,
// 80 columns), read cell by cell off its picture.
TEST(PcboardFormatTest, DrawsAsTheRendererDoes) {
  // A TAB adds 8 to the column instead of going to a tab stop: after "a" it moves from 1 to 9.
  // From 72 it lands on 80, exactly the width, and wraps to the next row; from 75 it lands on 83,
  // past the width, and what follows stays off the picture until a line feed.
  const std::string row72(72, 'x');
  const std::string row75(75, 'x');
  const struct {
    const char* name;
    // A std::string, since one case holds a NUL byte and gives its length, 5, explicitly; a C
    // string would end there.
    std::string pcb;
    Cells cells;  // (column, row) -> "character/attribute"
    // The height counts rows drawn on, not line feeds: "a" and three line feeds give 1. Eighty
    // characters, a line feed and "y" give 3, since the 80th character already wraps to row 1 and
    // the line feed then moves on to row 2.
    unsigned rows;
  } cases[] = {
      {"@X: background, then foreground", "a@X1Fb@X8Ec",
       {{{0, 0}, "61/07"}, {{1, 0}, "62/1F"}, {{2, 0}, "63/8E"}}, 1},
      {"a digit byte below 'G' that is none counts as 0", "@X 1a@X-Fb@X:4c@X\n9d",
       {{{0, 0}, "61/01"}, {{1, 0}, "62/0F"}, {{2, 0}, "63/04"}, {{3, 0}, "64/09"}}, 1},
      {"a lone @ is dropped", "a@b@ c", {{{1, 0}, "62/07"}, {{2, 0}, "20/07"}, {{3, 0}, "63/07"}},
       1},
      {"a macro shows its name", "@USER@!",
       {{{0, 0}, "55/07"}, {{3, 0}, "52/07"}, {{4, 0}, "21/07"}}, 1},
      {"lowercase @x is text", "@x1F", {{{0, 0}, "78/07"}, {{2, 0}, "46/07"}}, 1},
      {"the byte after a dropped @ may begin a code", "@@X1Fa@CL@X2Eb",
       {{{0, 0}, "61/1F"}, {{1, 0}, "43/1F"}, {{2, 0}, "4C/1F"}, {{3, 0}, "62/2E"}}, 1},
      {"@X cut short by the end", "a@X1", {{{1, 0}, "58/07"}, {{2, 0}, "31/07"}}, 1},
      {"@CLS cut short by the end", "@CLS", {{{0, 0}, "43/07"}, {{2, 0}, "53/07"}}, 1},
      {"@CLS@ clears and goes home; the colours stay", "ab\ncd@X4F@CLS@e",
       {{{0, 0}, "65/4F"}, {{1, 0}, "20/07"}}, 1},
      {"escape sequences are drawn", "\x1b[31ma",
       {{{0, 0}, "1B/07"}, {{1, 0}, "5B/07"}, {{4, 0}, "6D/07"}, {{5, 0}, "61/07"}}, 1},
      {"control glyphs are characters", std::string("\x01\x07\x08\x0c\0", 5),
       {{{0, 0}, "01/07"}, {{2, 0}, "08/07"}, {{3, 0}, "0C/07"}, {{4, 0}, "00/07"}}, 1},
      {"CR ignored, LF to the next row", "a\r\r\nb", {{{0, 1}, "62/07"}, {{1, 0}, "20/07"}}, 2},
      {"TAB 8 columns on", "a\tb\tc", {{{9, 0}, "62/07"}, {{18, 0}, "63/07"}}, 1},
      {"TAB to the width wraps", row72 + "\tb", {{{0, 1}, "62/07"}}, 2},
      {"TAB to the width and LF leave a row empty", row72 + "\t\nb", {{{0, 2}, "62/07"}}, 3},
      {"past the width, text is off the picture until LF", row75 + "\tbb\rc\nd",
       {{{75, 0}, "20/07"}, {{79, 0}, "20/07"}, {{0, 1}, "64/07"}}, 2},
      {"the wrap at the last column", std::string(80, 'x') + "y", {{{0, 1}, "79/07"}}, 2},
      {"a full row and LF leave a row empty", std::string(80, 'x') + "\ny",
       {{{0, 1}, "20/07"}, {{0, 2}, "79/07"}}, 3},
      {"rows grow only where drawn", "a\n\n\n", {{{0, 0}, "61/07"}}, 1},
      {"Ctrl-Z ends the picture", "a\x1a" "b", {{{1, 0}, "20/07"}}, 1},
      {"and a code it cuts short", "a@X1\x1a" "b", {{{1, 0}, "58/07"}, {{2, 0}, "31/07"}}, 1},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readPcboardBytes(c.pcb);
    // ASSERT ends the whole test at the first refused case, before its cells are looked up in a
    // screen that was not read.
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size.columns, 80U) << c.name;
    EXPECT_EQ(outcome.screen.size.rows, c.rows) << c.name;
    for (const auto& [where, expected] : c.cells) {
      EXPECT_EQ(cellAt(outcome.screen, where.first, where.second), expected)
          << c.name << " at " << where.first << "," << where.second;
    }
  }
}

// A board's screen saved as UTF-8: its @ codes are ASCII, and each other character is its
// code page 437 code (U+2588 is 219, U+2192 is 26, drawn and not the end of the file).
TEST(PcboardFormatTest, ReadsTheScreenSavedAsUtf8) {
  // @CLS@ wipes the first two characters and goes home, so U+2591 lands at column 0 still in 1F,
  // and U+2592 follows in 4E. That they appear at all shows U+2192 did not end the picture, though
  // its code is 26.
  const ReadOutcome utf8 = readPcboardBytes("@X1F\u2588\u2192@CLS@\u2591@X4E\u2592\n\u2190");
  ASSERT_EQ(utf8.problem, "");
  EXPECT_EQ(utf8.screen.encoding, "UTF-8");
  EXPECT_EQ(utf8.screen.size.rows, 2U);
  EXPECT_EQ(cellAt(utf8.screen, 0, 0), "B0/1F");
  EXPECT_EQ(cellAt(utf8.screen, 1, 0), "B1/4E");
  EXPECT_EQ(cellAt(utf8.screen, 0, 1), "1B/4E");
  // 0xDB followed by 0x1A is not valid UTF-8, so the bytes are read as code page 437. Here 0x1A is
  // the raw end mark, and column 1 stays blank.
  const ReadOutcome cp437 = readPcboardBytes("@X1F\xdb\x1a");
  ASSERT_EQ(cp437.problem, "");
  EXPECT_EQ(cp437.screen.encoding, "code page 437");
  EXPECT_EQ(cellAt(cp437.screen, 0, 0), "DB/1F");
  EXPECT_EQ(cellAt(cp437.screen, 1, 0), "20/07");

  const ReadOutcome refused = readPcboardBytes("@X1Fa\u2588\n\u256d");
  EXPECT_EQ(refused.problem,
            "character U+256D at column 0, row 1 has no code page 437 form: --replace draws a "
            "look-alike or '?' instead; the text was read as UTF-8 by its content: --encoding cp437 "
            "reads it as code page 437");
  // With replacement the same bytes are read: U+256D, a rounded corner, becomes the square one,
  // 0xDA, in the 1F set on the row above.
  ConversionOptions replace;
  replace.replace = true;
  const ReadOutcome replaced = readPcboardBytes("@X1Fa\u2588\n\u256d", replace);
  ASSERT_EQ(replaced.problem, "");
  EXPECT_EQ(cellAt(replaced.screen, 0, 1), "DA/1F");
}

// The background is the attribute's high four bits: 7 is the last dark one, and 8 the first with
// the bright bit set.
TEST(PcboardFormatTest, MarksIceColoursWhereABrightBackgroundIsSet) {
  EXPECT_FALSE(readPcboardBytes("@X7Fa").screen.iceColors);
  EXPECT_TRUE(readPcboardBytes("@X8Fa").screen.iceColors);
}

// The renderer draws no picture of these: it stops with a format error.
TEST(PcboardFormatTest, RefusesAnXWhoseDigitIsNone) {
  // The position is that of the code's '@'. In "@X@X1F" the second '@' is below 'G' and counts as
  // 0, so it is the 'X' after it that is refused. A Ctrl-Z first leaves nothing to read, so the @X
  // behind it is never reached.
  const struct {
    std::string pcb;
    const char* problem;
  } cases[] = {
      {"@XG1", "@X at column 0, row 0 (from 0) is followed by 'G', not a colour digit (0-9, A-F)"},
      {"ab\nc@X1a", "@X at column 1, row 1 (from 0) is followed by 'a', not a colour digit "
                    "(0-9, A-F)"},
      {"@X@X1F", "@X at column 0, row 0 (from 0) is followed by 'X', not a colour digit "
                 "(0-9, A-F)"},
      {"@X\xdb" "1", "@X at column 0, row 0 (from 0) is followed by byte 219, not a colour digit "
                     "(0-9, A-F)"},
      {"\x1a@X", kNothingButItsEnd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readPcboardBytes(c.pcb).problem, c.problem) << c.pcb;
  }
}

// The renderer takes SAUCE's width (with -S) for a record that files the picture as ASCII,
// ANSI or ANSiMation and gives a width, and draws one filed as PCBoard, or as no character
// data, 80 columns wide.
TEST(PcboardFormatTest, IsEightyColumnsWideUnlessSauceOrTheUserSaysOtherwise) {
  // A width from the user wins over the record's: the last case's record says 100, and the picture
  // is 40 wide.
  ConversionOptions forty;
  forty.columns = 40;
  const struct {
    const char* name;
    std::string pcb;
    ConversionOptions options;
    unsigned columns;
  } cases[] = {
      {"no record", "a", {}, 80},
      {"ANSI, 100 wide", "a" + sauceEnding(1, 1, 100, false, 0), {}, 100},
      {"ASCII, 40 wide", "a" + sauceEnding(1, 0, 40, false, 0), {}, 40},
      {"ANSiMation, 40 wide", "a" + sauceEnding(1, 2, 40, false, 0), {}, 40},
      {"ANSI, no width given", "a" + sauceEnding(1, 1, 0, false, 0), {}, 80},
      {"PCBoard, 40 wide", "a" + sauceEnding(1, 4, 40, false, 0), {}, 80},
      {"a bitmap, 40 wide", "a" + sauceEnding(2, 1, 40, false, 0), {}, 80},
      {"--columns", "a" + sauceEnding(1, 1, 100, false, 0), forty, 40},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readPcboardBytes(c.pcb, c.options);
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size.columns, c.columns) << c.name;
  }
}

TEST(PcboardFormatTest, KeepsTheSauceRecordsWords) {
  // The last argument, 1, gives the record a comment. The single row expected below shows that the
  // record's own bytes are not drawn as text.
  const ReadOutcome outcome = readPcboardBytes("a" + sauceEnding(1, 4, 80, false, 1));
  ASSERT_EQ(outcome.problem, "");
  EXPECT_EQ(outcome.screen.sauce.comments, std::vector<std::string>{"Drawn for the title screen"});
  EXPECT_EQ(outcome.screen.size.rows, 1U);
}

TEST(PcboardFormatTest, ReadsAWindowOfThePicture) {
  ConversionOptions options;
  options.size = ScreenSize{40, 25};
  options.at = CellPosition{10, 2};
  // Two line feeds and ten blanks put 'a' at column 10, row 2, the window's top left corner, so it
  // becomes cell 0, 0. The hundred line feeds put 'b' on row 102, far below the window's last row,
  // 26, and the read must still succeed.
  const ReadOutcome outcome =
      readPcboardBytes("\n\n" + std::string(10, ' ') + "@X1Ea" + std::string(100, '\n') + "b",
                       options);
  ASSERT_EQ(outcome.problem, "");
  EXPECT_EQ(cellAt(outcome.screen, 0, 0), "61/1E");
}

// A front that reads another encoding draws the characters it decodes itself: a code begun
// before one is cut short there.
TEST(PcboardTerminalTest, DrawingCutsShortACodeBegun) {
  // Drawing 0x0D gives a glyph, where feeding it would be a carriage return and ignored. In the
  // first case the '@' is dropped, then 'X', '1' and the glyph take columns 0 to 2. In the second
  // the later '@' is dropped too, so the "X1F" fed afterwards is plain text in 07.
  const struct {
    const char* name;
    std::string before;            // fed before 0x0D is drawn
    std::string after;             // fed after it
    std::vector<const char*> row;  // its cells from column 0
  } cases[] = {
      {"the code's bytes are drawn first", "@X1", "", {"58/07", "31/07", "0D/07"}},
      {"an '@' among them begins no code", "@X@", "X1F",
       {"58/07", "0D/07", "58/07", "31/07", "46/07"}},
  };
  for (const auto& c : cases) {
    Picture picture(std::nullopt, false);
    // The picture gets its 80 columns, and no rows yet, before the terminal draws on it; rows come
    // with the drawing.
    picture.extendTo(80, 0);
    PcboardTerminal terminal(picture, 80);
    for (const char byte : c.before) {
      terminal.feed(static_cast<std::uint8_t>(byte));
    }
    terminal.draw(0x0D);
    for (const char byte : c.after) {
      terminal.feed(static_cast<std::uint8_t>(byte));
    }
    // The terminal is finished before the picture, so that its input is over when the cursor is
    // checked and the picture is turned into a screen.
    terminal.finish();
    // With no wrap or line feed, the column equals the number of cells drawn, so a stray cell
    // after the expected ones would fail here.
    EXPECT_EQ(terminal.column(), c.row.size()) << c.name;
    EXPECT_EQ(terminal.row(), 0U) << c.name;
    Screen screen;
    std::string problem;
    ASSERT_TRUE(picture.finish(&screen, &problem)) << problem;
    for (std::size_t column = 0; column < c.row.size(); ++column) {
      EXPECT_EQ(cellAt(screen, static_cast<int>(column), 0), c.row[column])
          << c.name << " at " << column;
    }
  }
}

}  // namespace
