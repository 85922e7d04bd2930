/*
 * Checks the reading of ArtWorx files from bytes built in memory: a version byte, a 192-byte
 * palette, a 4096-byte font, then pairs of character and attribute. Each test passes such a string
 * through readAdfBytes, which runs readAdf inside readPicture, and judges the resulting screen or
 * the exact text of the refusal. Tables of cases vary what follows the cells, or where the file
 * breaks off, and print the case's name when one fails.
 */
#include "formats/art/adf_format.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor_files.hpp"
#include "picture_input.hpp"
#include "sauce_record.hpp"

namespace {

// The options go to readPicture alone, since the lambda hands readAdf nothing of them; a test that
// wants a window sets it here.
ReadOutcome readAdfBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options, [](const InputFile& input, Picture* picture,
                                        std::string* problem) {
    return readAdf(input, picture, problem);
  });
}

// 100 cells: cell n is character 'A' + n % 26 on attribute n + 0x80 (bit 7 set).
std::string hundredCells() {
  std::vector<Cell> cells;
  // The count leaves the second row part filled (80 + 20), and the highest attribute, 99 + 0x80 =
  // 0xE3, still fits a byte.
  for (int n = 0; n < 100; ++n) {
    cells.emplace_back('A' + n % 26, n + 0x80);
  }
  return cellBytesOf(cells);
}

TEST(AdfFormatTest, ReadsCellsEightyARowWithTheTextColoursOfItsPaletteAndItsFont) {
  const ReadOutcome outcome = readAdfBytes(adfFile(hundredCells()));
  ASSERT_EQ(outcome.problem, "");
  const Screen& screen = outcome.screen;
  // 80 cells a row; the second row's last 60 cells, which the file does not hold, are blank.
  EXPECT_EQ(screen.size, (ScreenSize{80, 2}));
  EXPECT_EQ(cellAt(screen, 0, 0), "41/80");
  EXPECT_EQ(cellAt(screen, 79, 0), "42/CF");  // cell 79: 'A' + 1, 0x80 + 79
  EXPECT_EQ(cellAt(screen, 19, 1), "56/E3");  // cell 99: 'A' + 21, 0x80 + 99
  EXPECT_EQ(cellAt(screen, 20, 1), "20/07");
  // Neither the options nor a SAUCE record asks for this here, so it has to come from reading the
  // format itself.
  EXPECT_TRUE(screen.iceColors);
  // Colour c is entry c for 0-5 and 7, entry 20 for brown, and entries 56-63 for 8-15; entry
  // e is (e, e + 1, 63 - e) mod 64.
  ASSERT_TRUE(screen.palette.has_value());
  const struct {
    int colour;
    int red, green, blue;
  } colours[] = {{0, 0, 1, 63},   {5, 5, 6, 58},   {6, 20, 21, 43}, {7, 7, 8, 56},
                 {8, 56, 57, 7},  {14, 62, 63, 1}, {15, 63, 0, 0}};
  for (const auto& c : colours) {
    // Three levels a colour: colour 6 starts at index 18 and must hold entry 20, that is 20, 21,
    // 43.
    const auto* levels = &screen.palette->levels[3 * static_cast<std::size_t>(c.colour)];
    EXPECT_EQ(levels[0], c.red) << c.colour;
    EXPECT_EQ(levels[1], c.green) << c.colour;
    EXPECT_EQ(levels[2], c.blue) << c.colour;
  }
  ASSERT_TRUE(screen.font.has_value());
  EXPECT_EQ(screen.font->height, 16);
  EXPECT_EQ(screen.font->characters, 256);
  ASSERT_EQ(screen.font->bitmaps.size(), 4096U);
  // Sixteen bytes a glyph: this is offset 1055, the last row of 'A', and the next check is offset
  // 4080, the first row of glyph 255.
  EXPECT_EQ(screen.font->bitmaps[16 * 'A' + 15], 'A');
  EXPECT_EQ(screen.font->bitmaps[16 * 255], 255);
}

TEST(AdfFormatTest, TheCellsEndBeforeWhatEndsTheFile) {
  const std::string cells = cellBytesOf({{'a', 0x07}, {'b', 0x1F}});
  const struct {
    const char* name;
    std::string bytes;
    std::size_t comments;  // the record's comment lines, which the picture keeps
  } cases[] = {
      {"SAUCE", adfFile(cells) + sauceEnding(1, 0, 0, false, 0), 0},
      {"comments and SAUCE", adfFile(cells) + sauceEnding(1, 0, 0, false, 2), 2},
      {"an end-of-file mark", adfFile(cells) + "\x1a", 0},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readAdfBytes(c.bytes);
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size, (ScreenSize{80, 1})) << c.name;
    EXPECT_EQ(cellAt(outcome.screen, 1, 0), "62/1F") << c.name;
    // The size alone could miss a SAUCE record read as cells: its 128 bytes would make 64 more,
    // and 2 + 64 still fit one row of 80. The cell right after the last real one must therefore be
    // blank.
    EXPECT_EQ(cellAt(outcome.screen, 2, 0), "20/07") << c.name;
    // Checked first because the loop below passes without testing anything when the list is empty.
    ASSERT_EQ(outcome.screen.sauce.comments.size(), c.comments) << c.name;
    for (const std::string& line : outcome.screen.sauce.comments) {
      EXPECT_EQ(line, "Drawn for the title screen") << c.name;
    }
  }
}

TEST(AdfFormatTest, RefusesFilesCutShortAndFilesOfAnotherKind) {
  // 1 + 192 + 4096 = 4289 bytes. The font cut short has 4193, but a Ctrl-Z and SAUCE record bring
  // it to 4322, so the reader must set the record aside before it measures the font.
  const std::string whole = adfFile("");
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"the version alone", "\x01", "the ArtWorx file ends within its palette"},
      {"a palette cut short", whole.substr(0, 150), "the ArtWorx file ends within its palette"},
      {"a font cut short", whole.substr(0, 1 + 192 + 4000),
       "the ArtWorx file ends within its font"},
      {"a font cut short, then SAUCE",
       whole.substr(0, 1 + 192 + 4000) + sauceEnding(1, 0, 0, false, 0),
       "the ArtWorx file ends within its font"},
      {"version 0", adfFile("a\x07", 0),
       "not an ArtWorx file: its first byte, the version, is 0, not 1"},
      {"version 2", adfFile("a\x07", 2),
       "not an ArtWorx file: its first byte, the version, is 2, not 1"},
      {"no cells", whole, "the ArtWorx file holds a palette and a font, and no cells"},
      {"no cells, then SAUCE", whole + sauceEnding(1, 0, 0, false, 0),
       "the ArtWorx file holds a palette and a font, and no cells"},
      {"half a cell", adfFile("a\x07" "b"),
       "the ArtWorx file ends within a cell: 3 bytes of cells, 2 a cell"},
      {"half a cell, then SAUCE", adfFile("a\x07" "\x1a") + sauceEnding(1, 0, 0, false, 0),
       "the ArtWorx file ends within a cell: 3 bytes of cells, 2 a cell"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readAdfBytes(c.bytes).problem, c.problem) << c.name;
  }
}

TEST(AdfFormatTest, ReadsAWindowOfThePicture) {
  ConversionOptions options;
  options.size = ScreenSize{40, 25};
  options.at = CellPosition{40, 1};
  // Three rows of 80: cell n is character n on attribute 0x1E.
  std::vector<Cell> cells;
  for (int n = 0; n < 240; ++n) {
    cells.emplace_back(n, 0x1E);
  }
  const ReadOutcome outcome = readAdfBytes(adfFile(cellBytesOf(cells)), options);
  ASSERT_EQ(outcome.problem, "");
  // The window keeps its full 25 rows although only rows 1 and 2 of the picture lie under it.
  EXPECT_EQ(outcome.screen.size, (ScreenSize{40, 25}));
  EXPECT_EQ(cellAt(outcome.screen, 0, 0), "78/1E");   // cell 120: column 40 of row 1
  // Window cell (39, 1) plus the offset (40, 1) is picture cell (79, 2): 2 * 80 + 79 = 239, or
  // 0xEF.
  EXPECT_EQ(cellAt(outcome.screen, 39, 1), "EF/1E");  // cell 239
  EXPECT_EQ(cellAt(outcome.screen, 0, 2), "20/07");   // below the picture
  EXPECT_TRUE(outcome.screen.palette.has_value());
}

}  // namespace
