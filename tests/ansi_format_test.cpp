#include "formats/text_art/ansi_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "picture_input.hpp"
#include "sauce_record.hpp"

namespace {

// A SAUCE record of an ANSi picture this wide, after a Ctrl-Z and `commentLines` comments.
std::string ansiSauce(unsigned width, bool ice, int commentLines = 0) {
  return sauceEnding(1, 1, width, ice, commentLines);
}

ReadOutcome readAnsiBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options,
                     [&options](const InputFile& input, Picture* picture, std::string* problem) {
                       return readAnsi(input, options.columns, {}, picture, problem);
                     });
}

ConversionOptions fortyColumns() {
  ConversionOptions options;
  options.columns = 40;
  return options;
}

using Cells = std::vector<std::pair<std::pair<int, int>, const char*>>;

TEST(AnsiFormatTest, DrawsTextWhereTheCursorGoes) {
  const struct {
    const char* name;
    std::string ansi;
    Cells cells;  // (column, row) -> "character/attribute"
  } cases[] = {
      {"plain text, light grey on black", "ab", {{{0, 0}, "61/07"}, {{1, 0}, "62/07"}}},
      {"CR ignored, LF to the next row", "a\r\r\nb", {{{0, 1}, "62/07"}, {{1, 0}, "20/07"}}},
      {"TAB to the next multiple of 8", "a\tb", {{{8, 0}, "62/07"}}},
      {"a TAB past the last column to the next row", "\x1b[1;35Ha\tb",
       {{{34, 0}, "61/07"}, {{0, 1}, "62/07"}}},
      {"the wrap at the last column", std::string(40, 'x') + "y", {{{0, 1}, "79/07"}}},
      {"a full row and CR LF leave a row empty", std::string(40, 'x') + "\r\ny",
       {{{0, 1}, "20/07"}, {{0, 2}, "79/07"}}},
      {"position, 1-based, missing is 1", "\x1b[3;5Ha\x1b[;2fb\x1b[Hc",
       {{{4, 2}, "61/07"}, {{1, 0}, "62/07"}, {{0, 0}, "63/07"}}},
      {"moves stop at the edges", "\x1b[5Aa\x1b[99Cb\x1b[99Dc\x1b[2Bd\x1b[0Be",
       {{{0, 0}, "61/07"}, {{39, 0}, "62/07"}, {{0, 1}, "63/07"}, {{1, 3}, "64/07"},
        {{2, 4}, "65/07"}}},
      {"save and restore", "\x1b[2;3H\x1b[sa\x1b[10;10Hb\x1b[uc", {{{2, 1}, "63/07"}}},
      {"2J clears the picture", "ab\x1b[2Jc", {{{0, 0}, "63/07"}, {{1, 0}, "20/07"}}},
      {"J without 2 clears nothing", "ab\x1b[Jc\x1b[1Jd",
       {{{0, 0}, "61/07"}, {{1, 0}, "62/07"}, {{2, 0}, "63/07"}, {{3, 0}, "64/07"}}},
      {"C moves one column, missing or 0", "a\x1b[Cb\x1b[0Cc\x1b[2Cd",
       {{{1, 0}, "20/07"}, {{2, 0}, "62/07"}, {{4, 0}, "63/07"}, {{7, 0}, "64/07"}}},
      {"sequences that change no cell", "a\x1b[K\x1b[?7hb\x1b[=5lc",
       {{{1, 0}, "62/07"}, {{2, 0}, "63/07"}}},
      {"a lone ESC is dropped", "a\x1bxb", {{{1, 0}, "78/07"}, {{2, 0}, "62/07"}}},
      {"control glyphs are characters", "\x01\x7f\xdb", {{{0, 0}, "01/07"}, {{1, 0}, "7F/07"}, {{2, 0}, "DB/07"}}},
      {"Ctrl-Z ends the picture", "a\x1a" "b", {{{0, 0}, "61/07"}, {{1, 0}, "20/07"}}},
      {"SAUCE after a comment block", "ab" + ansiSauce(40, false, 1), {{{2, 0}, "20/07"}}},
      {"SAUCE after a comment block without a Ctrl-Z", "ab" + ansiSauce(40, false, 1).substr(1),
       {{{2, 0}, "20/07"}, {{0, 1}, "outside"}}},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readAnsiBytes(c.ansi, fortyColumns());
    ASSERT_EQ(outcome.problem, "") << c.name;
    for (const auto& [where, expected] : c.cells) {
      EXPECT_EQ(cellAt(outcome.screen, where.first, where.second), expected)
          << c.name << " at " << where.first << "," << where.second;
    }
  }
}

TEST(AnsiFormatTest, MapsGraphicRenditionOntoTheAttributeByte) {
  const struct {
    const char* sgr;
    const char* cell;
  } cases[] = {
      {"\x1b[31m", "78/04"},          // ANSI red is attribute colour 4
      {"\x1b[34;43m", "78/61"},       // blue on yellow (brown): 1 on 6
      {"\x1b[1;36m", "78/0B"},        // bold cyan: light cyan
      {"\x1b[5;47;30m", "78/F0"},     // blink: bit 7
      {"\x1b[1;31m\x1b[22m", "78/04"},
      {"\x1b[5m\x1b[25m", "78/07"},
      {"\x1b[32;41;7m", "78/24"},     // reverse: red on green
      {"\x1b[1;32;41;7m", "78/2C"},   // bold brightens what is shown in front
      {"\x1b[7;1;32;41m", "78/2C"},   // in any order
      {"\x1b[1;33;7m", "78/68"},      // yellow on black reversed: dark grey on brown
      {"\x1b[92;41;7m", "78/2C"},     // a bright colour stays bright in front, as bold does
      {"\x1b[5;32;41;7m", "78/A4"},   // blink stays bit 7
      {"\x1b[1;33;44m\x1b[0m", "78/07"},
      {"\x1b[1;35m\x1b[39m", "78/0F"},  // default foreground, still bold
      {"\x1b[44m\x1b[49m", "78/07"},
      {"\x1b[92;104m", "78/1A"},      // bright green on blue, a background's dark partner
      {"\x1b[m\x1b[33m", "78/06"},
      {"\x1b[1;5;7;32;41m\x1b[m", "78/07"},  // no parameter: a reset
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readAnsiBytes(std::string(c.sgr) + "x", fortyColumns());
    EXPECT_EQ(cellAt(outcome.screen, 0, 0), c.cell) << c.sgr + 1;
  }
}

// The expected colours come from the VGA palette: the nearest by squared RGB distance, a tie
// to the lower colour; 8 backgrounds without iCE colours, 16 with.
TEST(AnsiFormatTest, TakesTheNearestColourOfExtendedColours) {
  const struct {
    const char* sgr;
    const char* cell;     // without iCE colours
    const char* iceCell;  // with them
  } cases[] = {
      // The 16 standard colours of the 256 by their number, in ANSI order.
      {"\x1b[38;5;1m", "78/04", "78/04"},
      {"\x1b[38;5;9m", "78/0C", "78/0C"},
      {"\x1b[48;5;4m", "78/17", "78/17"},
      {"\x1b[48;5;12m", "78/17", "78/97"},  // 85,85,255: blue ties cyan, magenta, grey at 21675
      {"\x1b[48;5;9m", "78/67", "78/C7"},   // 255,85,85: brown 14450, red 21675
      // The cube, from 16: black, whatever came before.
      {"\x1b[38;5;16m", "78/00", "78/00"},
      {"\x1b[47m\x1b[48;5;16m", "78/07", "78/07"},
      {"\x1b[38;5;196m", "78/04", "78/04"},  // 255,0,0: red 7225, light red 14450
      {"\x1b[38;5;208m", "78/06", "78/06"},  // 255,135,0: brown and light red tie at 9725
      {"\x1b[38;5;226m", "78/0E", "78/0E"},  // 255,255,0: yellow
      {"\x1b[48;5;59m", "78/67", "78/87"},   // 95,95,95: brown (14750) or dark grey (300)
      // The greys.
      {"\x1b[38;5;232m", "78/00", "78/00"},  // 8,8,8
      {"\x1b[38;5;243m", "78/08", "78/08"},  // 118: dark grey 3267, light grey 8112
      {"\x1b[48;5;244m", "78/77", "78/77"},  // 128: light grey 5292, dark grey 5547
      {"\x1b[38;5;255m", "78/0F", "78/0F"},  // 238
      // RGB.
      {"\x1b[38;2;1;5;7m", "78/00", "78/00"},
      {"\x1b[38;2;255;135;0m", "78/06", "78/06"},
      {"\x1b[48;2;255;85;85m", "78/67", "78/C7"},  // light red, or brown 14450 away
      {"\x1b[38;2;85;255;85;48;2;85;255;85m", "78/2A", "78/AA"},  // green, cyan, light grey tie
      // The colon forms, with and without the colour space, and what follows them.
      {"\x1b[38:5:1m", "78/04", "78/04"},
      {"\x1b[38:2:255:255:0m", "78/0E", "78/0E"},
      {"\x1b[38:2::0:0:255m", "78/01", "78/01"},
      {"\x1b[38:2:0:0:0:255m", "78/01", "78/01"},
      {"\x1b[38:5:1;44m", "78/14", "78/14"},
      {"\x1b[4:5;31m", "78/04", "78/04"},  // a sub-parameter of another code, not blink
      // PabloDraw's 24-bit colours: 1 the foreground, 0 the background.
      {"\x1b[1;255;0;0t\x1b[0;255;255;255t", "78/74", "78/F4"},
      {"\x1b[1;85;85;255t", "78/09", "78/09"},
      // Bold brightens the eight colours of 30-37 and 39, not a colour given exactly.
      {"\x1b[38;5;2;1m", "78/02", "78/02"},
      {"\x1b[1;38;2;170;0;0m", "78/04", "78/04"},
      {"\x1b[1m\x1b[1;170;0;0t", "78/04", "78/04"},
      {"\x1b[1;38;5;2;32m", "78/0A", "78/0A"},
      // Bright colours: a background's dark partner without iCE colours.
      {"\x1b[97;107m", "78/7F", "78/FF"},
      {"\x1b[100m", "78/07", "78/87"},
      {"\x1b[92;104m", "78/1A", "78/9A"},
      {"\x1b[32;101;7m", "78/24", "78/2C"},  // reversed, the background's colour in front
      // Malformed: the colour is ignored, and its numbers are not codes of their own.
      {"\x1b[38m", "78/07", "78/07"},
      {"\x1b[31;38m", "78/04", "78/04"},
      {"\x1b[38;5m", "78/07", "78/07"},
      {"\x1b[38;5;256m", "78/07", "78/07"},
      {"\x1b[38;5;300;1m", "78/0F", "78/0F"},
      {"\x1b[38;5;99999999999999999999m", "78/07", "78/07"},
      {"\x1b[38;2;1;2m", "78/07", "78/07"},
      {"\x1b[38;2;256;1;5;7m", "78/70", "78/70"},
      {"\x1b[38;7;1m", "78/07", "78/07"},  // an unknown kind: the rest is unread
      {"\x1b[38:7:1;1m", "78/0F", "78/0F"},
      {"\x1b[38:2:1:2m", "78/07", "78/07"},
      {"\x1b[1;255;0t\x1b[2;255;0;0t\x1b[1;256;0;0t", "78/07", "78/07"},
      // Parameters past the 16th are dropped: here N.
      {"\x1b[0;0;0;0;0;0;0;0;0;0;0;0;0;0;38;5;1m", "78/07", "78/07"},
  };
  ConversionOptions ice = fortyColumns();
  ice.iceColors = true;
  for (const auto& c : cases) {
    EXPECT_EQ(cellAt(readAnsiBytes(std::string(c.sgr) + "x", fortyColumns()).screen, 0, 0), c.cell)
        << c.sgr + 1;
    EXPECT_EQ(cellAt(readAnsiBytes(std::string(c.sgr) + "x", ice).screen, 0, 0), c.iceCell)
        << c.sgr + 1 << " with iCE colours";
  }
}

TEST(AnsiFormatTest, SaysWhenColoursWereApproximated) {
  const std::string tail = " are drawn as the nearest of the 16 text-mode colours: ";
  const struct {
    const char* name;
    std::string ansi;
    bool ice;
    std::string note;
  } cases[] = {
      {"24-bit, each colour once however often given",
       "\x1b[38;2;171;0;0ma\x1b[48;2;170;0;0mb\x1b[1;250;250;250tc\x1b[38;2;171;0;0md", false,
       "its 24-bit colours" + tail + "3 distinct colours, 2 of them approximated"},
      {"colours told apart by every bit of each channel",
       "\x1b[38;2;0;1;0ma\x1b[38;2;0;0;128mb\x1b[38;2;1;0;0mc\x1b[38;2;0;128;0md", false,
       "its 24-bit colours" + tail + "4 distinct colours, 4 of them approximated"},
      {"exact ones alone", "\x1b[38;2;170;0;0ma\x1b[0;0;0;170tb\x1b[38;5;1mc", false, ""},
      {"of the 256-colour palette", "\x1b[38;5;196mx", false,
       "its colours of the 256-colour palette" + tail +
           "1 distinct colour, 1 of them approximated"},
      {"both kinds", "\x1b[38;5;208mx\x1b[38:2::1:2:3my", false,
       "its 24-bit colours and those of the 256-colour palette" + tail +
           "2 distinct colours, 2 of them approximated"},
      {"a bright background without iCE colours", "\x1b[48;2;255;255;255mx", false,
       "its 24-bit colours" + tail + "1 distinct colour, 1 of them approximated"},
      {"with them", "\x1b[48;2;255;255;255mx", true, ""},
      {"a colour ignored as malformed", "\x1b[38;2;256;0;0mx\x1b[2;1;2;3tx", false, ""},
      {"the 16 colours of SGR", "\x1b[1;31;45mx", false, ""},
  };
  for (const auto& c : cases) {
    ConversionOptions options = fortyColumns();
    options.iceColors = c.ice;
    const ReadOutcome outcome = readAnsiBytes(c.ansi, options);
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.notes,
              c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note})
        << c.name;
  }
}

TEST(AnsiFormatTest, TakesItsWidthFromTheUserThenSauceElseGuessesEighty) {
  const std::string row = std::string(20, 'x') + "y";  // "y" is the 21st character
  ConversionOptions farRight;
  farRight.at = CellPosition{59990, 0};
  const struct {
    const char* name;
    std::string ansi;
    ConversionOptions options;
    CellPosition y;  // where the last character lands
    const char* problem;
  } cases[] = {
      {"SAUCE says 20", row + ansiSauce(20, false), {}, {0, 1}, ""},
      {"a BinaryText SAUCE says nothing of it", row + sauceEnding(5, 10, 20, false, 0), {},
       {20, 0}, ""},
      {"the user's 40 over SAUCE's 20", row + ansiSauce(20, false), fortyColumns(), {20, 0}, ""},
      {"the user's 40, no SAUCE", row, fortyColumns(), {20, 0}, ""},
      {"a SAUCE width of 0 says nothing", row + ansiSauce(0, false), {}, {20, 0}, ""},
      {"SAUCE says 60000", "\x1b[99999Cy" + ansiSauce(60000, false), farRight, {9, 0}, ""},
      {"80, guessed", std::string(80, 'x') + "y", {}, {0, 1}, ""},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readAnsiBytes(c.ansi, c.options);
    EXPECT_EQ(outcome.problem, c.problem) << c.name;
    if (outcome.problem.empty()) {
      EXPECT_EQ(cellAt(outcome.screen, static_cast<int>(c.y.column), static_cast<int>(c.y.row)),
                "79/07")
          << c.name;
    }
  }
  // Only a width that neither the user nor SAUCE gives is a guess, which messages then name.
  EXPECT_EQ(readAnsiBytes("x").screen.guessedWidth, 80U);
  EXPECT_EQ(readAnsiBytes("x" + ansiSauce(0, false)).screen.guessedWidth, 80U);
  EXPECT_EQ(readAnsiBytes("x" + ansiSauce(45, false)).screen.guessedWidth, 0U);
  EXPECT_EQ(readAnsiBytes("x", fortyColumns()).screen.guessedWidth, 0U);
}

TEST(AnsiFormatTest, RefusesAFileWithNoPicture) {
  const std::string nothing =
      "the file holds nothing but its end: a Ctrl-Z or a SAUCE record, and no picture";
  for (const std::string& ansi : {std::string("\x1a"), std::string("\x1a" "after"),
                                  ansiSauce(40, false), ansiSauce(40, false, 1).substr(1)}) {
    EXPECT_EQ(readAnsiBytes(ansi).problem, nothing) << ansi.substr(0, 8);
  }
}

TEST(AnsiFormatTest, TakesIceColoursFromSauce) {
  EXPECT_TRUE(readAnsiBytes("x" + ansiSauce(40, true)).screen.iceColors);
  EXPECT_FALSE(readAnsiBytes("x" + ansiSauce(40, false)).screen.iceColors);
  // With its iCE flag, a background may be bright.
  EXPECT_EQ(cellAt(readAnsiBytes("\x1b[104mx" + ansiSauce(20, true), fortyColumns()).screen, 0, 0),
            "78/97");
}

TEST(AnsiFormatTest, CopesWithHugeMovesAndParameters) {
  const struct {
    const char* name;
    std::string ansi;
  } cases[] = {
      {"a move far down", "\x1b[999999999Bx"},
      {"a parameter of 5000 digits", "\x1b[" + std::string(5000, '9') + "Bx"},
      {"a position far away", "\x1b[4294967296;4294967296Hx"},
      {"many parameters", "\x1b[" + std::string(10000, ';') + "1mx"},
      {"a sequence never ended", "\x1b[" + std::string(100000, '1')},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readAnsiBytes(c.ansi, fortyColumns());
    // Either refused for its size, or drawn; never a crash, a hang or a large allocation.
    EXPECT_TRUE(outcome.problem.empty() || outcome.problem.find("--at") != std::string::npos)
        << c.name << ": " << outcome.problem;
  }
  ConversionOptions window = fortyColumns();
  window.at = CellPosition{0, 999999999};
  EXPECT_EQ(cellAt(readAnsiBytes("\x1b[999999999Bx", window).screen, 0, 0), "78/07");
}

// A window narrower than the picture takes its own columns of each row, and nothing of what is
// drawn past its right edge, whatever the order the cells are drawn in.
TEST(AnsiFormatTest, AWindowTakesNothingPastItsRightEdge) {
  ConversionOptions window;
  window.size = ScreenSize{2, 2};
  window.at = CellPosition{1, 0};
  // Row 1 first, then row 0 over it: each row's last cell is past the window's edge.
  const ReadOutcome outcome = readAnsiBytes("\x1b[2;1Habcd\x1b[1;1Hefgh", window);
  ASSERT_EQ(outcome.problem, "");
  EXPECT_EQ(outcome.screen.size, (ScreenSize{2, 2}));
  EXPECT_EQ(outcome.screen.cells, std::vector<std::uint8_t>({'f', 7, 'g', 7, 'b', 7, 'c', 7}));
}

// SAUCE says the size and the font of the text mode that shows it; a picture 80 columns wide goes
// row after row, as a terminal of that width wraps it, and any other has each row placed.
TEST(AnsiFormatTest, WritesTheSizeTheFontAndTheRowsOfEachWidth) {
  const struct {
    ScreenSize size;
    std::string sizeAndType;  // DataType, FileType, TInfo1 (width) and TInfo2 (height)
    std::string font;         // TInfoS, NUL-padded
    bool rowsPlaced;
  } cases[] = {
      {{40, 25}, std::string("\x01\x01\x28\x00\x19\x00", 6), "IBM VGA", true},
      {{80, 25}, std::string("\x01\x01\x50\x00\x19\x00", 6), "IBM VGA", false},
      {{80, 43}, std::string("\x01\x01\x50\x00\x2b\x00", 6), "IBM EGA43", false},
      {{80, 50}, std::string("\x01\x01\x50\x00\x32\x00", 6), "IBM VGA50", false},
      {{79, 3}, std::string("\x01\x01\x4f\x00\x03\x00", 6), "IBM VGA", true},
      {{81, 3}, std::string("\x01\x01\x51\x00\x03\x00", 6), "IBM VGA", true},
      {{200, 3}, std::string("\x01\x01\xc8\x00\x03\x00", 6), "IBM VGA", true},
  };
  for (const auto& c : cases) {
    Screen screen = Screen::blank(c.size);
    std::string rowZero;
    for (std::size_t cell = 0; cell < c.size.cells(); ++cell) {
      setCell(screen, cell, static_cast<std::uint8_t>('A' + cell % 26), 0x1E);
      if (cell < c.size.columns) {
        rowZero += static_cast<char>('A' + cell % 26);
      }
    }
    const std::string ansi = writtenBy(writeAnsi, screen);
    const std::string where = std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows);
    const std::string sauce = ansi.substr(ansi.size() - 128);
    EXPECT_EQ(sauce.substr(94, 6), c.sizeAndType) << where;
    EXPECT_EQ(sauce.substr(106, 22), c.font + std::string(22 - c.font.size(), '\0')) << where;
    // Row 1 placed at its start, right after row 0's last cell.
    const std::size_t rowZeroEnd = ansi.find(rowZero) + rowZero.size();
    EXPECT_EQ(ansi.compare(rowZeroEnd, 6, "\x1b[2;1H") == 0, c.rowsPlaced) << where;
    // Read back as its SAUCE says, and as an 80-column terminal shows it: the same rows.
    const ReadOutcome back = readAnsiBytes(ansi);
    EXPECT_EQ(back.screen.size, c.size) << where;
    EXPECT_TRUE(back.screen.cells == screen.cells) << where;
    ConversionOptions terminal;
    terminal.columns = 80;
    const ReadOutcome shown = readAnsiBytes(ansi, terminal);
    EXPECT_EQ(cellAt(shown.screen, 0, 1), cellAt(screen, 0, 1)) << where;
    EXPECT_EQ(cellAt(shown.screen, 0, 2), cellAt(screen, 0, 2)) << where;
  }
}

Screen everyCharacterAndAttribute() {
  Screen screen = Screen::blank({40, 25});
  for (std::size_t cell = 0; cell < 1000; ++cell) {
    setCell(screen, cell, static_cast<std::uint8_t>(cell % 256),
            static_cast<std::uint8_t>((cell * 7) % 256));
  }
  return screen;
}

TEST(AnsiFormatTest, WritesWhatReadsBackAsTheSameScreen) {
  Screen screen = everyCharacterAndAttribute();
  for (const std::size_t control : {9U, 10U, 13U, 26U, 27U}) {
    for (std::size_t cell = control; cell < 1000; cell += 256) {
      screen.cells[2 * cell] = '.';
    }
  }
  screen.iceColors = true;
  const std::string ansi = writtenBy(writeAnsi, screen);
  EXPECT_EQ(ansi.substr(0, 8), "\x1b[0m\x1b[2J");
  EXPECT_EQ(ansi.find("\r"), std::string::npos);  // rows are placed, never ended
  EXPECT_EQ(ansi.find(";9"), std::string::npos);  // no bright colour codes
  EXPECT_EQ(ansi.find(";10"), std::string::npos);
  const std::string sauce = ansi.substr(ansi.size() - 128);
  EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
  EXPECT_EQ(sauce.substr(94, 6), std::string("\x01\x01\x28\x00\x19\x00", 6));  // ANSi, 40 x 25
  EXPECT_EQ(sauce[105], 1);
  EXPECT_EQ(sauce.substr(106, 8), std::string("IBM VGA\0", 8));
  const ReadOutcome back = readAnsiBytes(ansi);
  EXPECT_EQ(back.problem, "");
  EXPECT_EQ(back.screen.size, screen.size);
  EXPECT_EQ(back.screen.cells, screen.cells);
  EXPECT_TRUE(back.screen.iceColors);
}

// Characters of code page 437 whose bytes happen to be UTF-8 (▀░ is U+07F0, ï»¿ a byte-order
// mark) are written so that they read back as code page 437.
TEST(AnsiFormatTest, WritesWhatCannotBeTakenForUtf8) {
  for (const std::string_view characters : {"\xDF\xB0", "\xEF\xBB\xBF", "a\xC3\xA9\xE2\x96\x88"}) {
    for (const std::uint32_t columns : {80U, 40U}) {
      Screen screen = Screen::blank({columns, 25});
      for (std::size_t at = 0; at < characters.size(); ++at) {
        setCell(screen, at, static_cast<std::uint8_t>(characters[at]), 7);
      }
      const ReadOutcome back = readAnsiBytes(writtenBy(writeAnsi, screen));
      ASSERT_EQ(back.problem, "") << characters;
      EXPECT_EQ(back.screen.encoding, "code page 437") << characters;
      EXPECT_EQ(back.screen.cells, screen.cells) << characters;
    }
  }
}

TEST(AnsiFormatTest, RefusesAScreenWithAControlCharacter) {
  Screen screen = everyCharacterAndAttribute();  // cell 9 holds a TAB
  OutputText out;
  std::string problem;
  EXPECT_FALSE(writeAnsi(screen, &out, &problem));
  EXPECT_EQ(out.size(), 0U);
  EXPECT_EQ(problem,
            "cell 9 (column 9, row 0) holds character 9, which an ANSI reader takes as a "
            "control; write .bin or .xb instead");
}

}  // namespace
