#include "formats/ansi_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "picture_input.hpp"

namespace {

// A SAUCE record of an ANSi picture this wide, after a Ctrl-Z.
std::string ansiSauce(unsigned width, bool ice) {
  std::string record = "SAUCE00" + std::string(83, ' ') + std::string(38, '\0');
  record[94] = 1;
  record[95] = 1;
  record[96] = static_cast<char>(width & 0xFF);
  record[97] = static_cast<char>(width >> 8);
  record[105] = ice ? 1 : 0;
  return "\x1a" + record;
}

ReadOutcome readAnsiBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options,
                     [&options](const InputFile& input, Picture* picture, std::string* problem) {
                       return readAnsi(input, options.columns, picture, problem);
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
      {"sequences that change no cell", "a\x1b[K\x1b[?7h\x1b[1;255;0;0tb\x1b[=5lc",
       {{{1, 0}, "62/07"}, {{2, 0}, "63/07"}}},
      {"a lone ESC is dropped", "a\x1bxb", {{{1, 0}, "78/07"}, {{2, 0}, "62/07"}}},
      {"control glyphs are characters", "\x01\x7f\xdb", {{{0, 0}, "01/07"}, {{1, 0}, "7F/07"}, {{2, 0}, "DB/07"}}},
      {"Ctrl-Z ends the picture", "a\x1a" "b", {{{0, 0}, "61/07"}, {{1, 0}, "20/07"}}},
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
      {"\x1b[1;33;44m\x1b[0m", "78/07"},
      {"\x1b[1;35m\x1b[39m", "78/0F"},  // default foreground, still bold
      {"\x1b[44m\x1b[49m", "78/07"},
      {"\x1b[92;104m", "78/9A"},      // bright green on bright blue
      {"\x1b[m\x1b[33m", "78/06"},
      {"\x1b[1;255;0;0t\x1b[0;255;255;255t", "78/07"},  // 24-bit colour: ignored
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readAnsiBytes(std::string(c.sgr) + "x", fortyColumns());
    EXPECT_EQ(cellAt(outcome.screen, 0, 0), c.cell) << c.sgr + 1;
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
      {"the user's 40 over SAUCE's 20", row + ansiSauce(20, false), fortyColumns(), {20, 0}, ""},
      {"the user's 40, no SAUCE", row, fortyColumns(), {20, 0}, ""},
      {"a SAUCE width of 0 says nothing", row + ansiSauce(0, false), {}, {20, 0}, ""},
      {"SAUCE says 60000", "\x1b[99999Cy" + ansiSauce(60000, false), farRight, {9, 0}, ""},
      {"80 guessed, too wide", std::string(45, 'y'), {}, {},
       "the picture is 80 x 1 cells, larger than the 40 x 25 screen; its width of 80 columns is "
       "a guess, as the file does not give it: say the real one with --columns N, or choose the "
       "part to take with --at COLUMN,ROW"},
      {"45 from SAUCE, too wide", std::string(45, 'y') + ansiSauce(45, false), {}, {},
       "the picture is 45 x 1 cells, larger than the 40 x 25 screen; choose the part to take "
       "with --at COLUMN,ROW"},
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
}

TEST(AnsiFormatTest, TakesIceColoursFromSauce) {
  EXPECT_TRUE(readAnsiBytes("x" + ansiSauce(40, true)).screen.iceColors);
  EXPECT_FALSE(readAnsiBytes("x" + ansiSauce(40, false)).screen.iceColors);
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

Screen everyCharacterAndAttribute() {
  Screen screen;
  for (std::size_t cell = 0; cell < kCellCount; ++cell) {
    screen.cells.charPlane[cell] = static_cast<std::uint8_t>(cell % 256);
    screen.cells.attrPlane[cell] = static_cast<std::uint8_t>((cell * 7) % 256);
  }
  return screen;
}

TEST(AnsiFormatTest, WritesWhatReadsBackAsTheSameScreen) {
  Screen screen = everyCharacterAndAttribute();
  for (const std::size_t control : {9U, 10U, 13U, 26U, 27U}) {
    for (std::size_t cell = control; cell < kCellCount; cell += 256) {
      screen.cells.charPlane[cell] = '.';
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
  EXPECT_EQ(back.screen.cells.charPlane, screen.cells.charPlane);
  EXPECT_EQ(back.screen.cells.attrPlane, screen.cells.attrPlane);
  EXPECT_TRUE(back.screen.iceColors);
}

TEST(AnsiFormatTest, RefusesAScreenWithAControlCharacter) {
  Screen screen = everyCharacterAndAttribute();  // cell 9 holds a TAB
  std::string bytes;
  std::string problem;
  EXPECT_FALSE(writeAnsi(screen, &bytes, &problem));
  EXPECT_EQ(problem,
            "cell 9 (column 9, row 0) holds character 9, which an ANSI reader takes as a "
            "control; write .bin or .xb instead");
}

}  // namespace
