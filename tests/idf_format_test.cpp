#include "formats/art/idf_format.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor_files.hpp"
#include "picture_input.hpp"
#include "sauce_record.hpp"

namespace {

ReadOutcome readIdfBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options, [](const InputFile& input, Picture* picture,
                                        std::string* problem) {
    return readIdf(input, picture, problem);
  });
}

// 62 runs of 65535 cells 'A' on light grey, 4,063,170 cells, then a 'z' on 0x5F: cell
// 4,063,170, which 80 a row is column 50 of row 50,789.
std::string moreThanFourMillionCells() {
  std::string cells;
  for (int run = 0; run < 62; ++run) {
    cells += idfRun(65535, 'A', 0x07);
  }
  return cells + "z\x5f";
}

TEST(IdfFormatTest, ReadsCellsAndRunsWithTheirWholeCounts) {
  const std::string cells = std::string("a\x1f") +
                            idfRun(6, 'r', 0x2E) +  // cells 1-6, across the end of row 0
                            "\x01\x1f" +            // cell 7: a face, not a run
                            idfRun(0, 'q', 0x3E) +  // no cell
                            idfRun(300, 'x', 0x4E) +  // cells 8-307, a count over 255
                            "z\x5f";                  // cell 308
  const ReadOutcome outcome = readIdfBytes(idfFile(idfHeader(3, 0), cells));
  ASSERT_EQ(outcome.problem, "");
  const Screen& screen = outcome.screen;
  // 309 cells 4 a row: 77 rows and one cell of row 77, the rest of which is blank.
  EXPECT_EQ(screen.size, (ScreenSize{4, 78}));
  const struct {
    int column, row;
    const char* cell;
  } expected[] = {{0, 0, "61/1F"}, {1, 0, "72/2E"},  {2, 1, "72/2E"},  {3, 1, "01/1F"},
                  {0, 2, "78/4E"}, {3, 76, "78/4E"}, {0, 77, "7A/5F"}, {1, 77, "20/07"}};
  for (const auto& e : expected) {
    EXPECT_EQ(cellAt(screen, e.column, e.row), e.cell) << e.column << "," << e.row;
  }
  EXPECT_TRUE(screen.iceColors);
  ASSERT_TRUE(screen.palette.has_value());
  // Colour 15 is the last of the 16 entries, (15, 16, 48).
  EXPECT_EQ(screen.palette->levels[45], 15);
  EXPECT_EQ(screen.palette->levels[46], 16);
  EXPECT_EQ(screen.palette->levels[47], 48);
  ASSERT_TRUE(screen.font.has_value());
  ASSERT_EQ(screen.font->bitmaps.size(), 4096U);
  EXPECT_EQ(screen.font->bitmaps[16 * 'A'], 'A');
  EXPECT_EQ(screen.font->bitmaps[16 * ' '], 0);
}

TEST(IdfFormatTest, ReadsBothVersionsAndFindsItsFontAndPaletteBeforeSauce) {
  const std::string cells = "a\x1f" "b\x2e";
  const struct {
    const char* name;
    std::string bytes;
    std::size_t comments;  // the record's comment lines, which the picture keeps
  } cases[] = {
      {"version 1.4", idfFile(idfHeader(1, 0), cells), 0},
      {"version 1.3", idfFile(idfHeader(1, 0, "1.3"), cells), 0},
      {"SAUCE with comments", idfFile(idfHeader(1, 0), cells) + sauceEnding(1, 0, 0, false, 2),
       2},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readIdfBytes(c.bytes);
    ASSERT_EQ(outcome.problem, "") << c.name;
    const Screen& screen = outcome.screen;
    EXPECT_EQ(screen.size, (ScreenSize{2, 1})) << c.name;
    EXPECT_EQ(cellAt(screen, 0, 0), "61/1F") << c.name;
    EXPECT_EQ(cellAt(screen, 1, 0), "62/2E") << c.name;
    // The last of the 16 entries is (15, 16, 48); glyph g has every row g.
    ASSERT_TRUE(screen.palette.has_value() && screen.font.has_value()) << c.name;
    EXPECT_EQ(screen.palette->levels[47], 48) << c.name;
    EXPECT_EQ(screen.font->bitmaps[16 * 'A' + 15], 'A') << c.name;
    ASSERT_EQ(screen.sauce.comments.size(), c.comments) << c.name;
    for (const std::string& line : screen.sauce.comments) {
      EXPECT_EQ(line, "Drawn for the title screen") << c.name;
    }
  }
}

TEST(IdfFormatTest, ThePictureEndsAtItsLastRowThatShowsMoreThanABlackBackground) {
  const std::string shown = "A\x07" "B\x07";  // a row of 2 cells that shows
  const struct {
    const char* name;
    std::string cells;
    bool drawnSpace;  // the font draws the space
    std::uint32_t rows;
  } cases[] = {
      {"spaces and NULs of any foreground on black below",
       shown + "\x20\x07" "\x00\x0f" + std::string("\x20\x00" "\x00\x07", 4), false, 1},
      {"a fill run of spaces from within a row, as editors save",
       "A\x07" + idfRun(600, ' ', 0x07), false, 1},
      {"a run of no cells shows nothing", shown + "\x20\x07\x20\x07" + idfRun(0, 'q', 0x3E),
       false, 1},
      {"a run of no cells first", idfRun(0, 'q', 0x3E) + shown, false, 1},
      {"a space on blue", shown + "\x20\x07" "\x20\x10", false, 2},
      {"a space on a bright background (bit 7)", shown + "\x20\x07" "\x20\x80", false, 2},
      {"a letter in black on black", shown + std::string("\x20\x07" "A\x00", 4), false, 2},
      {"a space that the font draws", shown + "\x20\x07" "\x20\x07", true, 2},
      {"a blank row between rows that show", shown + "\x20\x07\x20\x07" + shown, false, 3},
      {"nothing that shows: the first row", std::string("\x20\x07" "\x00\x00", 4) +
       idfRun(10, ' ', 0x07), false, 1},
  };
  // Each saves the 2 x 22 cells its header claims, the rest a fill of NULs on black.
  const std::string fill = idfRun(44, '\0', 0x00);
  for (const auto& c : cases) {
    const ReadOutcome outcome =
        readIdfBytes(idfFile(idfHeader(1, 21), c.cells + fill, c.drawnSpace));
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size, (ScreenSize{2, c.rows})) << c.name;
  }
  // The first row is kept as it is, even where nothing in it shows.
  const std::string blank = std::string("\x00\x00" "\x20\x07", 4);
  EXPECT_EQ(cellAt(readIdfBytes(idfFile(idfHeader(1, 0), blank)).screen, 0, 0), "00/00");
}

TEST(IdfFormatTest, RefusesFilesCutShortAndHeadersThatClaimTooMuch) {
  const std::string header = idfHeader(79, 0);
  const std::string room(4096 + 48, '\0');  // a font and a palette's bytes
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"version 1.5", idfFile(idfHeader(79, 0, "1.5"), "a\x07"),
       "not an iCE Draw file: it does not start with the iCE Draw header"},
      {"cut in its header", header.substr(0, 9),
       "not an iCE Draw file: it does not start with the iCE Draw header"},
      {"no room for the font and palette", header + room.substr(1),
       "the iCE Draw file ends within its font and palette"},
      {"no room for them before SAUCE",
       header + "a\x07" + room.substr(3) + sauceEnding(5, 40, 0, false, 0),
       "the iCE Draw file ends within its font and palette"},
      {"no cells", idfFile(header, ""),
       "the iCE Draw file holds a font and a palette, and no cells"},
      {"a cell cut short", idfFile(header, "a\x07" "b"), "the iCE Draw file ends within a cell"},
      {"a run cut short", idfFile(header, "a\x07" + idfRun(5, 'r', 0x07).substr(0, 5)),
       "the iCE Draw file ends within a run of cells"},
      // Its last 48 bytes are then the font's last 30 (glyphs 254 and 255, every row the glyph's
      // number) and the palette's first 18.
      {"cut short within its palette",
       idfFile(header, std::string(80, 'a')).substr(0, 12 + 80 + 4096 + 18),
       "the iCE Draw file does not end in a palette: a level of 254, where 6 bits hold 0 to 63; "
       "is the file cut short?"},
      {"65536 x 65536 claimed", idfFile(idfHeader(65535, 65535), "a\x07"),
       "the iCE Draw header claims 65536 x 65536 cells, more than the 4000000 read whole; take "
       "a part of it with --size COLUMNSxROWS and --at COLUMN,ROW"},
      {"80 x 50001 claimed", idfFile(idfHeader(79, 50000), "a\x07"),
       "the iCE Draw header claims 80 x 50001 cells, more than the 4000000 read whole; take a "
       "part of it with --size COLUMNSxROWS and --at COLUMN,ROW"},
      {"runs of more than 4000000 cells", idfFile(header, moreThanFourMillionCells()),
       "the picture is 80 x 50790 cells, more than the 4000000 read whole; take a part of it "
       "with --size COLUMNSxROWS and --at COLUMN,ROW"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readIdfBytes(c.bytes).problem, c.problem) << c.name;
  }
}

// A file cut short by an even number of bytes within its palette, whose font's last glyph is
// blank (as the VGA font's is): its last 48 bytes then make a palette of 6-bit levels, the
// glyph's blank rows first; the font starts in the cells, which lose their end. Its header,
// which claims 80 x 1 cells, tells it from a whole file.
TEST(IdfFormatTest, RefusesAFileCutShortWithinItsPaletteWhenItsLastGlyphIsBlank) {
  std::string font = fontOfGlyphs(true);
  font.replace(16 * 255, 16, std::string(16, '\0'));
  const std::string cells = std::string("t\x07" "e\x07") + idfRun(77, ' ', 0x07) + "!\x0f";
  const std::string whole = idfHeader(79, 0) + cells + font + levelsOfEntries(16);
  ASSERT_EQ(readIdfBytes(whole).problem, "");
  const struct {
    std::size_t cut;
    const char* problem;
  } cases[] = {
      {2, "the iCE Draw file holds 79 cells, fewer than the 80 x 1 its header claims; is the "
          "file cut short?"},
      {4, "the iCE Draw file ends within a run of cells"},
      {8, "the iCE Draw file holds 2 cells, fewer than the 80 x 1 its header claims; is the "
          "file cut short?"},
      {10, "the iCE Draw file holds 1 cell, fewer than the 80 x 1 its header claims; is the "
           "file cut short?"},
      {12, "the iCE Draw file holds a font and a palette, and no cells"},
      {16, "the iCE Draw file ends within its font and palette"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readIdfBytes(whole.substr(0, whole.size() - c.cut)).problem, c.problem) << c.cut;
  }
  // A header that claims more rows than the cells fill, and one that claims fewer, as editors
  // save their whole buffer.
  EXPECT_EQ(readIdfBytes(idfFile(idfHeader(79, 1), cells)).problem,
            "the iCE Draw file holds 80 cells, fewer than the 80 x 2 its header claims; is the "
            "file cut short?");
  EXPECT_EQ(readIdfBytes(idfFile(idfHeader(39, 1), cells)).screen.size, (ScreenSize{40, 2}));
}

// Each level of the palette has 6 bits: 63 is the largest.
TEST(IdfFormatTest, ReadsPaletteLevelsUpTo63) {
  const struct {
    char level;
    const char* problem;
  } cases[] = {
      {63, ""},
      {64, "the iCE Draw file does not end in a palette: a level of 64, where 6 bits hold 0 to "
           "63; is the file cut short?"},
  };
  for (const auto& c : cases) {
    std::string bytes = idfFile(idfHeader(0, 0), "a\x07");
    bytes[bytes.size() - 48] = c.level;
    const ReadOutcome outcome = readIdfBytes(bytes);
    EXPECT_EQ(outcome.problem, c.problem) << int{c.level};
    if (outcome.problem.empty()) {
      EXPECT_EQ(outcome.screen.palette->levels[0], 63);
    }
  }
}

TEST(IdfFormatTest, ReadsAnyPictureThroughAWindow) {
  ConversionOptions options;
  options.size = ScreenSize{80, 25};
  options.at = CellPosition{0, 50780};
  const ReadOutcome outcome = readIdfBytes(idfFile(idfHeader(79, 0), moreThanFourMillionCells()),
                                           options);
  ASSERT_EQ(outcome.problem, "");
  EXPECT_EQ(cellAt(outcome.screen, 49, 9), "41/07");
  EXPECT_EQ(cellAt(outcome.screen, 50, 9), "7A/5F");
  EXPECT_EQ(cellAt(outcome.screen, 51, 9), "20/07");
  EXPECT_EQ(cellAt(outcome.screen, 0, 10), "20/07");

  // A header that claims more than is read whole says nothing of the window, nor does one
  // that claims the most that is.
  // Each holds the cells its header claims: an 'a', then a fill of NULs on black.
  options.at = CellPosition{0, 0};
  const auto filled = [](std::uint64_t cells) {
    std::string bytes = "a\x07";
    for (std::uint64_t left = cells - 1; left > 0; left -= std::min<std::uint64_t>(left, 65535)) {
      bytes += idfRun(static_cast<unsigned>(std::min<std::uint64_t>(left, 65535)), '\0', 0x00);
    }
    return bytes;
  };
  EXPECT_EQ(readIdfBytes(idfFile(idfHeader(65535, 65535), filled(std::uint64_t{1} << 32U)),
                         options)
                .problem,
            "");
  const ReadOutcome most = readIdfBytes(idfFile(idfHeader(79, 49999), filled(4'000'000)));
  EXPECT_EQ(most.problem, "");
  EXPECT_EQ(most.screen.size, (ScreenSize{80, 1}));
}

}  // namespace
