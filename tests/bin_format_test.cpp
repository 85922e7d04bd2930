/*
 * Checks the reading and writing of pictures stored as bare cells, a character byte and then an
 * attribute byte each. The cells do not say how wide the picture is, so many cases turn on where
 * the width comes from: the user's option first, then a BinaryText SAUCE record, then a guess from
 * the size. Byte strings go through readPicture to readBin, and the outcome's problem must be
 * empty before its screen is looked at. One test goes the other way, from a Screen through
 * writeBin, and feeds the result back to the reader.
 */
#include "formats/art/bin_format.hpp"

#include <gtest/gtest.h>

#include <string>

#include "picture_input.hpp"
#include "sauce_record.hpp"

namespace {

// `cells` cells, each its number's low byte as character and the attribute 0x1E.
std::string numberedCells(int cells) {
  // Numbers repeat after 256 cells, but row 1 starts at cell 20, 40 or 80 in these tests, so its
  // first character still tells the width.
  std::string bytes;
  for (int cell = 0; cell < cells; ++cell) {
    bytes += static_cast<char>(cell & 0xFF);
    bytes += '\x1e';
  }
  return bytes;
}

// A SAUCE record of a BinaryText picture whose width is 2 x `halfWidth`, after a Ctrl-Z and
// `commentLines` comments.
std::string binarySauce(std::uint8_t halfWidth, bool ice, int commentLines = 0) {
  return sauceEnding(5, halfWidth, 0, ice, commentLines);
}

ReadOutcome readBinBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options,
                     [&options](const InputFile& input, Picture* picture, std::string* problem) {
                       return readBin(input, options.columns, picture, problem);
                     });
}

// The width decides where row 1 begins: at cell 20 (14/1E) for 20 columns, cell 40 (28/1E) for 40
// and cell 80 (50/1E) for 80.
TEST(BinFormatTest, TakesItsWidthFromSauceTheUserOrItsSize) {
  ConversionOptions twenty;
  twenty.columns = 20;
  const struct {
    const char* name;
    std::string bytes;
    ConversionOptions options;
    // cells 0 and 1 of row 1, and the problem
    const char* rowOne;
    const char* problem;
  } cases[] = {
      {"2000 bytes: 40 wide", numberedCells(1000), {}, "28/1E", ""},
      {"2000 bytes and a Ctrl-Z: 40 wide", numberedCells(1000) + "\x1a", {}, "28/1E", ""},
      {"SAUCE says 20 wide", numberedCells(500) + binarySauce(10, false), {}, "14/1E", ""},
      {"the user says 20 wide", numberedCells(500), twenty, "14/1E", ""},
      {"the user over SAUCE", numberedCells(500) + binarySauce(20, false), twenty, "14/1E", ""},
      {"an ANSi SAUCE says nothing of it", numberedCells(1000) + sauceEnding(1, 1, 80, false, 0),
       {}, "28/1E", ""},
      {"SAUCE after a comment block", numberedCells(1000) + binarySauce(20, false, 2), {}, "28/1E",
       ""},
      {"others are 80 wide, a guess", numberedCells(80 * 2), {}, "50/1E", ""},
      {"80 wide from SAUCE", numberedCells(80 * 2) + binarySauce(40, false), {}, "50/1E", ""},
      {"a width of 0", numberedCells(10) + binarySauce(0, false), {}, "",
       "the SAUCE record gives the picture a width of 0 columns; say the real one with "
       "--columns N"},
      {"a width of 0, and the user's", numberedCells(500) + binarySauce(0, false), twenty,
       "14/1E", ""},
      {"nothing but a Ctrl-Z", "\x1a", {}, "",
       "the file holds nothing but its end: a Ctrl-Z or a SAUCE record, and no picture"},
      {"nothing but SAUCE", binarySauce(20, false), {}, "",
       "the file holds nothing but its end: a Ctrl-Z or a SAUCE record, and no picture"},
      {"half a cell", numberedCells(10) + "x", {}, "",
       "21 bytes of cells, not a whole number of cells (2 bytes each)"},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readBinBytes(c.bytes, c.options);
    EXPECT_EQ(outcome.problem, c.problem) << c.name;
    // A refused file has no cells to compare; its rowOne is left empty in the table.
    if (outcome.problem.empty()) {
      EXPECT_EQ(cellAt(outcome.screen, 0, 0), "00/1E") << c.name;
      EXPECT_EQ(cellAt(outcome.screen, 0, 1), c.rowOne) << c.name;
    }
  }
}

// guessedWidth is 0 unless the width was guessed: the same 160 cells give 80 on their own, and 0
// once SAUCE or the user says 80 or 20.
TEST(BinFormatTest, SaysWhenItsWidthIsAGuess) {
  ConversionOptions twenty;
  twenty.columns = 20;
  EXPECT_EQ(readBinBytes(numberedCells(80 * 2)).screen.guessedWidth, 80U);
  EXPECT_EQ(readBinBytes(numberedCells(1000)).screen.guessedWidth, 40U);
  EXPECT_EQ(readBinBytes(numberedCells(80 * 2) + binarySauce(40, false)).screen.guessedWidth, 0U);
  EXPECT_EQ(readBinBytes(numberedCells(80 * 2), twenty).screen.guessedWidth, 0U);
}

TEST(BinFormatTest, TakesIceColoursFromSauce) {
  EXPECT_TRUE(readBinBytes(numberedCells(1000) + binarySauce(20, true)).screen.iceColors);
  EXPECT_FALSE(readBinBytes(numberedCells(1000) + binarySauce(20, false)).screen.iceColors);
}

TEST(BinFormatTest, WritesTheCellsThenSauceForAFortyColumnPicture) {
  Screen screen;

  setCell(screen, 0, 'A', 0x1F);
  // Cell 999 is the last of 40 x 25, so its attribute lands at byte 2 x 999 + 1 = 1999, directly
  // before the Ctrl-Z.
  setCell(screen, 999, 0, 0x80);
  screen.iceColors = true;
  const std::string bin = writtenBy(writeBin, screen);
  ASSERT_EQ(bin.size(), 2000U + 1 + 128);
  EXPECT_EQ(bin.substr(0, 2), "A\x1f");
  EXPECT_EQ(bin[1999], '\x80');
  EXPECT_EQ(bin[2000], '\x1a');
  const std::string sauce = bin.substr(2001);
  EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
  // Low byte first: 2000 is 0x7D0. The explicit length keeps the two NUL bytes in the string.
  EXPECT_EQ(sauce.substr(90, 4), std::string("\xd0\x07\0\0", 4));  // the picture's 2000 bytes
  EXPECT_EQ(sauce[94], 5);                                        // BinaryText
  EXPECT_EQ(sauce[95], 20);                                       // 40 columns / 2
  EXPECT_EQ(sauce[105], 1);                                       // iCE colours

  const ReadOutcome back = readBinBytes(bin);
  EXPECT_EQ(back.problem, "");
  EXPECT_EQ(back.screen.size, screen.size);
  EXPECT_EQ(back.screen.cells, screen.cells);
  EXPECT_TRUE(back.screen.iceColors);
}

}  // namespace
