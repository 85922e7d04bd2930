/*
 * Feeds TundraDraw streams, built from the helpers in namespace tnd, to readTnd and checks the
 * resulting screen or the exact refusal. The tests cover how 24-bit colours become text
 * attributes, how the cursor moves and wraps, where the width comes from, and what happens to
 * damaged or very tall pictures. Each goes through readTndBytes, whose outcome holds a problem
 * text, empty on success, and the screen; the problem is therefore checked before the cells.
 */
#include "formats/art/tnd_format.hpp"

#include <gtest/gtest.h>

#include <string>

#include "picture_input.hpp"
#include "sauce_record.hpp"
#include "tnd_bytes.hpp"

namespace {

using tnd::both;
using tnd::Colour;
using tnd::header;
using tnd::move;

// These four are exact text-mode colours, numbers 0, 4, 15 and 8, so using them adds no note about
// approximation.
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kRed{170, 0, 0};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kDarkGrey{85, 85, 85};

// Reads `bytes` as a TundraDraw file. Only the width reaches readTnd itself; the window in
// `options`, if there is one, takes effect through readPicture.
ReadOutcome readTndBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options, [&options](const InputFile& input, Picture* picture,
                                                std::string* problem) {
    return readTnd(input, options.columns, picture, problem);
  });
}

TEST(TndFormatTest, EachColourBecomesTheNearestOfTheSixteen) {
  // The least squared distance to the VGA's colours; a tie goes to the lower number.
  const struct {
    Colour given;
    // For example, (128,128,128) is 3 x 42 x 42 = 5292 from light grey (170) and 3 x 43 x 43 =
    // 5547 from dark grey (85), so it becomes 7; for 127 the two distances swap and it becomes 8.
    unsigned expected;
  } cases[] = {
      {{0, 0, 0}, 0},         {{0, 0, 170}, 1},     {{170, 85, 0}, 6},
      {{170, 170, 170}, 7},   {{85, 85, 85}, 8},    {{85, 85, 255}, 9},
      {{255, 85, 255}, 13},   {{255, 255, 255}, 15},
      {{85, 0, 0}, 0},        // halfway between black and red
      {{0, 0, 85}, 0},        // halfway between black and blue
      {{171, 0, 171}, 5},     {{255, 87, 87}, 12},  {{128, 128, 0}, 6},
      {{128, 128, 128}, 7},   {{127, 127, 127}, 8}, {{200, 200, 200}, 7},
  };
  for (const auto& c : cases) {
    const ReadOutcome fore = readTndBytes(header() + tnd::foreground('A', c.given));
    ASSERT_EQ(fore.problem, "");
    // The background is still the black of the start, so the attribute is the foreground number
    // alone.
    EXPECT_EQ(fore.screen.attribute(0, 0), c.expected)
        << "foreground " << c.given.red << "," << c.given.green << "," << c.given.blue;
    const ReadOutcome back = readTndBytes(header() + tnd::background('A', c.given));
    ASSERT_EQ(back.problem, "");
    // The foreground is still the light grey of the start, 7: a background of (255,87,87) becomes
    // 12 and the attribute 0xC7.
    EXPECT_EQ(back.screen.attribute(0, 0), c.expected << 4U | 7U)
        << "background " << c.given.red << "," << c.given.green << "," << c.given.blue;
    // Backgrounds 8 to 15 need bit 7 of the attribute, which means a bright colour rather than
    // blinking only when iceColors is set.
    EXPECT_EQ(back.screen.iceColors, c.expected >= 8) << c.expected;
  }
}

TEST(TndFormatTest, DrawsCommandsAndCharactersAtTheCursorAndWrapsAtTheWidth) {
  // Light grey on black before any colour; each colour lasts until the next; bytes 0, 3, 5, 7
  // and Ctrl-Z are characters; 1, 2, 4 and 6 are drawn only through a colour command.
  const std::string stream = std::string("a\0\x03\x05\x07\x1a", 6) +
                             both('\x01', kWhite, kRed) + "b" +
                             tnd::foreground('\x02', kDarkGrey) + "c" +
                             tnd::background('\x04', kBlack) + std::string(69, '.') + "d" +
                             both('\x06', kRed, kWhite) + move(3, 78) + "efg";
  // The six plain bytes take columns 0 to 5, the commands and letters up to the background command
  // columns 6 to 10, and the 69 dots columns 11 to 79, so "d" opens row 1. After the move, "e" and
  // "f" fill columns 78 and 79 of row 3 and "g" wraps to row 4, which makes five rows.
  const ReadOutcome outcome = readTndBytes(header() + stream);
  ASSERT_EQ(outcome.problem, "");
  EXPECT_EQ(outcome.screen.size, (ScreenSize{80, 5}));
  const struct {
    int column;
    int row;
    // Character and attribute in hex: 4F is white (15) on red (4). A cell the stream skips, such
    // as column 2 of row 1, stays a space in 07.
    const char* cell;
  } cases[] = {
      {0, 0, "61/07"}, {1, 0, "00/07"}, {5, 0, "1A/07"}, {6, 0, "01/4F"}, {7, 0, "62/4F"},
      {8, 0, "02/48"}, {9, 0, "63/48"}, {10, 0, "04/08"}, {80 - 1, 0, "2E/08"},
      {0, 1, "64/08"},  // wrapped at 80
      {1, 1, "06/F4"}, {2, 1, "20/07"},
      {78, 3, "65/F4"}, {79, 3, "66/F4"}, {0, 4, "67/F4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cellAt(outcome.screen, c.column, c.row), c.cell) << c.column << "," << c.row;
  }
  EXPECT_TRUE(outcome.screen.iceColors);  // the white background
}

TEST(TndFormatTest, TakesItsWidthFromColumnsElseSauceElseEighty) {
  // The "y" is character 100, counted from 0, and shows where the rows break: column 20 of row 1
  // at a width of 80, column 0 of row 1 at 100, and column 100 of row 0 at 101.
  const std::string stream = header() + std::string(100, 'x') + "y";
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::uint32_t> columns;
    ScreenSize size;
    // The width when it had to be assumed, or 0 when --columns or SAUCE gave it.
    std::uint32_t guessed;
  } cases[] = {
      {"no SAUCE", stream, std::nullopt, {80, 2}, 80},
      {"SAUCE of a character file, 100 wide", stream + sauceEnding(1, 8, 100, false, 0),
       std::nullopt, {100, 2}, 0},
      {"SAUCE of a character file, no width", stream + sauceEnding(1, 8, 0, false, 0),
       std::nullopt, {80, 2}, 80},
      {"SAUCE of another kind", stream + sauceEnding(5, 50, 100, false, 0), std::nullopt,
       {80, 2}, 80},
      {"--columns over SAUCE", stream + sauceEnding(1, 8, 100, false, 0), 101, {101, 1}, 0},
  };
  for (const auto& c : cases) {
    ConversionOptions options;
    options.columns = c.columns;
    const ReadOutcome outcome = readTndBytes(c.bytes, options);
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size, c.size) << c.name;
    EXPECT_EQ(outcome.screen.guessedWidth, c.guessed) << c.name;
    // The record is not read as characters.
    EXPECT_EQ(cellAt(outcome.screen, static_cast<int>(100 % c.size.columns),
                     static_cast<int>(100 / c.size.columns)),
              "79/07")
        << c.name;
  }
}

TEST(TndFormatTest, SaysWhenColoursWereApproximatedAndHowManyThereWere) {
  // One step away from light grey (170), so it is drawn as 7 yet counts as approximated.
  const Colour offGrey{171, 171, 171};
  const Colour offRed{171, 0, 0};
  const struct {
    const char* name;
    std::string stream;
    // The count takes in only colours the file names: a lone foreground command gives 1 distinct
    // colour, although the black background of the start is drawn too.
    const char* note;  // "" for none
  } cases[] = {
      {"only the 16", both('a', kWhite, kRed) + both('b', kDarkGrey, kBlack), ""},
      // Each colour counts once, as foreground or background.
      {"one off the 16", both('a', offGrey, offGrey) + both('b', offGrey, kBlack),
       "its 24-bit colours are drawn as the nearest of the 16 text-mode colours: 2 distinct "
       "colours, 1 of them approximated"},
      {"two off the 16", tnd::foreground('a', offGrey) + tnd::background('b', offRed) +
       tnd::background('c', kRed),
       "its 24-bit colours are drawn as the nearest of the 16 text-mode colours: 3 distinct "
       "colours, 2 of them approximated"},
      {"one colour, off", tnd::foreground('a', offRed),
       "its 24-bit colours are drawn as the nearest of the 16 text-mode colours: 1 distinct "
       "colour, 1 of them approximated"},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readTndBytes(header() + c.stream);
    ASSERT_EQ(outcome.problem, "") << c.name;
    if (*c.note == '\0') {
      EXPECT_TRUE(outcome.screen.notes.empty()) << c.name;
    } else {
      ASSERT_EQ(outcome.screen.notes.size(), 1U) << c.name;
      EXPECT_EQ(outcome.screen.notes[0], c.note) << c.name;
    }
  }
}

TEST(TndFormatTest, RefusesWrongHeadersFilesCutShortAndMovesBeyondTheWidth) {
  // The byte offsets count from the file's start, so the first command after the nine-byte header
  // is at byte 9, and one after "ab" at byte 11. The sizes include the command byte: 1 + 4 + 4 = 9
  // for a move, 1 + 1 + 4 = 6 for one colour and 1 + 1 + 4 + 4 = 10 for a pair.
  const std::string cut = "the TundraDraw file ends within the ";
  const struct {
    const char* name;
    std::string bytes;
    // A SAUCE record after a cut command must not supply its missing bytes. Columns run from 0, so
    // column 80 is already outside a width of 80, and the advice to give --columns appears only
    // where the width was a guess.
    std::string problem;
  } cases[] = {
      {"another header", "\x18TUNDRA25" + std::string("abc"),
       "not a TundraDraw file: it does not start with the TundraDraw header"},
      {"cut in its header", "\x18TUNDRA", "not a TundraDraw file: it does not start with the "
       "TundraDraw header"},
      {"a header and nothing", header(), "the TundraDraw file draws no character"},
      {"moves alone", header() + move(1, 1), "the TundraDraw file draws no character"},
      {"a move cut short", header() + "ab" + move(1, 2).substr(0, 8),
       cut + "cursor move at byte 11, which takes 9 bytes"},
      {"a foreground cut short", header() + tnd::foreground('a', kRed).substr(0, 5),
       cut + "foreground colour at byte 9, which takes 6 bytes"},
      {"a background cut short", header() + "a" + tnd::background('a', kRed).substr(0, 1),
       cut + "background colour at byte 10, which takes 6 bytes"},
      {"a pair cut short", header() + both('a', kRed, kRed).substr(0, 9),
       cut + "pair of colours at byte 9, which takes 10 bytes"},
      {"a pair cut short, then SAUCE",
       header() + both('a', kRed, kRed).substr(0, 9) + sauceEnding(1, 8, 80, false, 0),
       cut + "pair of colours at byte 9, which takes 10 bytes"},
      {"a move to column 80 of 80, guessed", header() + "a" + move(0, 80),
       "the TundraDraw file moves the cursor to column 80 of row 0 (at byte 10), beyond its "
       "width of 80 columns; its width of 80 columns is a guess, as the file does not give "
       "it: say the real one with --columns N"},
      {"a move to column 4294967295 of 100", header() + move(7, 0xFFFFFFFF) + "a" +
       sauceEnding(1, 8, 100, false, 0),
       "the TundraDraw file moves the cursor to column 4294967295 of row 7 (at byte 9), beyond "
       "its width of 100 columns"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readTndBytes(c.bytes).problem, c.problem) << c.name;
  }
}

TEST(TndFormatTest, AFarRowIsRefusedWholeAndKeptOnlyInItsWindow) {
  // Row 50000 of 80 columns lies past the 4,000,000 cells read whole.
  const std::string far = header() + "a" + move(50000, 5) + "b" + move(0, 1) + "c";
  // Rows count from 0, so a character in row 50000 makes 50,001 rows, or 4,000,080 cells: one row
  // too many. The later move back to row 0 does not lower that height.
  EXPECT_EQ(readTndBytes(far).problem,
            "the picture is 80 x 50001 cells, more than the 4000000 read whole; its width of 80 "
            "columns is a guess, as the file does not give it: say the real one with --columns "
            "N; take a part of it with --size COLUMNSxROWS and --at COLUMN,ROW");
  ConversionOptions window;
  // The window starts at column 4 of row 49999, so "b", drawn at column 5 of row 50000, appears at
  // 1,1 in it, while "a" and "c" in row 0 fall outside.
  window.at = CellPosition{4, 49999};
  window.size = ScreenSize{40, 25};
  const ReadOutcome outcome = readTndBytes(far, window);
  ASSERT_EQ(outcome.problem, "");
  EXPECT_EQ(cellAt(outcome.screen, 1, 1), "62/07");
  EXPECT_EQ(cellAt(outcome.screen, 0, 0), "20/07");
  // The last row below 4,000,000 cells is read whole.
  const ReadOutcome largest = readTndBytes(header() + move(49999, 79) + "z");
  ASSERT_EQ(largest.problem, "");
  // 80 x 50,000 is exactly 4,000,000 cells, so the limit itself is still allowed.
  EXPECT_EQ(largest.screen.size, (ScreenSize{80, 50000}));
  EXPECT_EQ(cellAt(largest.screen, 79, 49999), "7A/07");
}

}  // namespace
