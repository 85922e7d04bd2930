/*
 * Checks the reading and writing of XBin pictures. Files for the reader are built from header()
 * plus palette, font, cells or runs, and readXbinBytes() turns them into a screen or a problem.
 * Files from the writer come through writtenBy() and are measured byte by byte, then read back by
 * the same helper. Several tests turn on the SAUCE record at the end of a file, which must be
 * neither taken for picture data nor confused with it.
 */
#include "formats/art/xbin_format.hpp"

#include <gtest/gtest.h>

#include <string>

#include "picture_input.hpp"
#include "sauce_record.hpp"

namespace {

// Gives the 11 bytes an XBin file starts with. Width and height are two bytes each, the low one
// first, so a height of 50000 (0xC350) becomes 50 C3, and neither may exceed 65535. In `flags`, 1
// announces a palette, 2 a font, 4 compressed cells, 8 iCE colours and 16 a font of 512
// characters.
std::string header(unsigned width, unsigned height, unsigned fontHeight, unsigned flags) {
  std::string bytes = "XBIN\x1a";
  for (const unsigned value : {width, height}) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
  }
  bytes += static_cast<char>(fontHeight);
  bytes += static_cast<char>(flags);
  return bytes;
}

ReadOutcome readXbinBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options, [](const InputFile& input, Picture* picture,
                                        std::string* problem) {
    return readXbin(input, picture, problem);
  });
}

// The top two bits of a run's first byte give its kind and the low six its length less one: 0x41
// is kind 01 with a length of 2, so one character is followed by two attributes. The literals are
// split where the next letter is a hex digit, as in "\x1f" "B".
TEST(XbinFormatTest, ReadsAllFourKindsOfRunsPastPaletteAndFont) {
  // 4 x 2 cells, compressed, with a palette and a one-line font to skip, iCE colours on.
  const std::string runs =
      "\x01" "A\x1f" "B\x2f"  // two cells as they are
      "\x41" "C\x31\x32"      // one character, two attributes
      "\x81" "\x4f" "DE"      // one attribute, two characters
      "\xc1" "F\x5f";         // both repeated twice
  // The parts must stand in this order: header, palette, font, cells. The palette has 16 colours
  // of 3 bytes, and a font one line high has one byte for each of 256 characters.
  const std::string file =
      header(4, 2, 1, 1 | 2 | 4 | 8) + std::string(48, '\x3f') + std::string(256, '\xff') + runs;
  const ReadOutcome outcome = readXbinBytes(file);
  ASSERT_EQ(outcome.problem, "");
  const char* expected[2][4] = {{"41/1F", "42/2F", "43/31", "43/32"},
                                {"44/4F", "45/4F", "46/5F", "46/5F"}};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(cellAt(outcome.screen, column, row), expected[row][column]) << column << "," << row;
    }
  }
  EXPECT_EQ(outcome.screen.size, (ScreenSize{4, 2}));
  EXPECT_TRUE(outcome.screen.iceColors);
}

// FF is kind 11 with length bits 63, so it stands for 64 cells. The picture takes 6 of them,
// crossing from row 0 to row 1, and the surplus is not an error.
TEST(XbinFormatTest, RunsMayCrossRowEndsAndStopAtTheLastCell) {
  // One run of both bytes, 64 cells long, for a picture of 3 x 2: the rest is left over.
  const ReadOutcome outcome = readXbinBytes(header(3, 2, 16, 4) + "\xff" "x\x07");
  ASSERT_EQ(outcome.problem, "");
  // Column 2 of row 1 is the sixth and last cell.
  EXPECT_EQ(cellAt(outcome.screen, 2, 1), "78/07");
  EXPECT_EQ(outcome.screen.size, (ScreenSize{3, 2}));
  EXPECT_FALSE(outcome.screen.iceColors);
}

// Each header promises something the file does not hold, and the message names the part that is
// missing. 80 x 50000 is exactly 4000000 cells, which is still within the limit, so that case
// fails for its missing cells and not for its size. In the compressed case, 0x03 promises four
// cells but only "a\x07" is whole, so 1 is counted. A font of 512 characters, 255 lines high,
// would need 130560 bytes.
TEST(XbinFormatTest, RefusesHeadersThatLieAndFilesCutShort) {
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"not XBin", "XBIM\x1a" + std::string(20, '\0'),
       "not an XBin file: it does not start with the XBin header"},
      {"cut in its header", "XBIN\x1a\x28", "not an XBin file: it does not start with the XBin header"},
      {"no cells", header(0, 25, 16, 0), "the XBin header gives the picture no cells"},
      {"65535 x 65535 claimed", header(65535, 65535, 16, 0) + "a\x07" "b\x07",
       "the picture is 65535 x 65535 cells, more than the 4000000 read whole; take a part of it "
       "with --size COLUMNSxROWS and --at COLUMN,ROW"},
      {"80 x 50000 claimed, 2 cells given", header(80, 50000, 16, 0) + "a\x07" "b\x07",
       "the XBin file ends after 2 of its 80 x 50000 cells"},
      {"a compressed run cut short", header(4, 1, 16, 4) + "\x03" "a\x07" "b",
       "the XBin file ends after 1 of its 4 x 1 cells"},
      {"a font larger than the file", header(40, 25, 255, 2 | 16) + std::string(100, 'f'),
       "the XBin file ends within its font"},
      {"a palette larger than the file", header(40, 25, 16, 1) + std::string(47, 'p'),
       "the XBin file ends within its palette"},
      // The record's 129 bytes would be enough to finish each of these.
      {"cells cut short, then SAUCE",
       header(4, 1, 16, 0) + "a\x07" + sauceEnding(6, 0, 0, false, 0),
       "the XBin file ends after 1 of its 4 x 1 cells"},
      {"cells cut short, then comments and SAUCE",
       header(4, 1, 16, 0) + "a\x07" + sauceEnding(6, 0, 0, false, 2),
       "the XBin file ends after 1 of its 4 x 1 cells"},
      {"a palette cut short, then SAUCE", header(4, 1, 16, 1) + std::string(20, 'p') +
       sauceEnding(6, 0, 0, false, 0), "the XBin file ends within its palette"},
      {"a font cut short, then SAUCE", header(4, 1, 1, 2) + std::string(200, 'f') +
       sauceEnding(6, 0, 0, false, 0), "the XBin file ends within its font"},
      // A palette and font whole, the file ending right after them.
      {"a palette and font, then no cells", header(4, 1, 1, 1 | 2) + std::string(48, 'p') +
       std::string(256, 'f'), "the XBin file ends after 0 of its 4 x 1 cells"},
      {"a font 0 pixels high", header(4, 1, 0, 2) + "a\x07b\x07c\x07d\x07",
       "the XBin header gives its font a height of 0 pixels"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readXbinBytes(c.bytes).problem, c.problem) << c.name;
  }
}

// Here the same kinds of ending follow complete pictures and must not disturb them. The last cell
// is the one checked, since a wrong offset past the palette or font, or a lost byte at the end,
// would show there.
TEST(XbinFormatTest, ReadsThePictureBeforeItsSauceRecord) {
  const std::string cells = "a\x07" "b\x1f" "c\x2f" "d\x4f";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"SAUCE", header(4, 1, 16, 0) + cells + sauceEnding(6, 0, 0, false, 0)},
      {"SAUCE after comments", header(4, 1, 16, 0) + cells + sauceEnding(6, 0, 0, false, 1)},
      {"SAUCE after a palette and font", header(4, 1, 1, 1 | 2) + std::string(48, 'p') +
       std::string(256, 'f') + cells + sauceEnding(6, 0, 0, false, 0)},
      // A font of 0 pixels says nothing where the file has no font.
      {"no font, a height of 0", header(4, 1, 0, 0) + cells},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readXbinBytes(c.bytes);
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size, (ScreenSize{4, 1})) << c.name;
    EXPECT_EQ(cellAt(outcome.screen, 3, 0), "64/4F") << c.name;
  }
}

TEST(XbinFormatTest, WritesAFortyByTwentyFivePictureThatReadsBack) {
  Screen screen;
  // The casts wrap at 256, so both bytes run through the full range of values.
  for (std::size_t cell = 0; cell < 1000; ++cell) {
    setCell(screen, cell, static_cast<std::uint8_t>(cell * 7), static_cast<std::uint8_t>(cell * 13));
  }
  screen.iceColors = true;
  const std::string xbin = writtenBy(writeXbin, screen);
  // The flags must be 8 alone: with no palette or font set on the screen, the file has just the
  // header and 2000 bytes of uncompressed cells.
  EXPECT_EQ(xbin.substr(0, 11), header(40, 25, 16, 8));
  EXPECT_EQ(xbin.size(), 11U + 2000);
  const ReadOutcome back = readXbinBytes(xbin);
  EXPECT_EQ(back.problem, "");
  EXPECT_EQ(back.screen.size, screen.size);
  EXPECT_EQ(back.screen.cells, screen.cells);
  EXPECT_TRUE(back.screen.iceColors);
}

TEST(XbinFormatTest, GivesItsSauceRecordTheSizeOfThePictureBeforeIt) {
  Screen screen = Screen::blank({4, 1});
  // An empty Palette still counts as present and takes its 48 bytes in the file.
  screen.palette = Palette{};
  screen.font = Font{1, 256, std::vector<std::uint8_t>(256, 0x55)};
  screen.sauce.title = "Title";
  const std::string xbin = writtenBy(writeXbin, screen);
  // The header, palette, font and cells (11 + 48 + 256 + 8 = 323 bytes), then Ctrl-Z and the
  // record, whose FileSize (its bytes 90 to 93, least significant first) counts them.
  const std::size_t picture = 323;
  // Asserted first, as the checks below cut pieces out at fixed places. The 1 is the Ctrl-Z and
  // the 128 the record.
  ASSERT_EQ(xbin.size(), picture + 1 + 128);
  EXPECT_EQ(xbin.substr(picture, 8), "\x1aSAUCE00");
  // 323 is 0x143, hence 43 01 00 00. The expected string is given its length because it contains
  // zero bytes. The 1 added to the offset steps over the Ctrl-Z.
  EXPECT_EQ(xbin.substr(picture + 1 + 90, 4), std::string("\x43\x01\0\0", 4));
  EXPECT_EQ(readXbinBytes(xbin).screen.sauce.title, "Title");
}

// A title, author, group or comment is worth a record; a date without any of them is not, so it is
// lost when such a picture is written.
TEST(XbinFormatTest, WritesARecordForAnyOfItsWordsAndNoneForADateAlone) {
  SauceText author;
  author.author = "Ann";
  SauceText group;
  group.group = "Pixel Guild";
  SauceText comment;
  comment.comments = {"Drawn for the title screen"};
  SauceText date;
  date.date = "19960704";
  const struct {
    const char* name;
    SauceText words;
    bool record;
  } cases[] = {
      {"an author alone", author, true},
      {"a group alone", group, true},
      {"a comment alone", comment, true},
      {"a date alone", date, false},
  };
  for (const auto& c : cases) {
    Screen screen = Screen::blank({4, 1});
    screen.sauce = c.words;
    const std::string xbin = writtenBy(writeXbin, screen);
    // The header and 4 cells, then the record when there is one.
    EXPECT_EQ(xbin.size() > 11U + 8, c.record) << c.name;
    // Read back even when no record is expected, though the words are compared only where there is
    // one.
    const SauceText back = readXbinBytes(xbin).screen.sauce;
    if (c.record) {
      EXPECT_EQ(back.author, c.words.author) << c.name;
      EXPECT_EQ(back.group, c.words.group) << c.name;
      EXPECT_EQ(back.comments, c.words.comments) << c.name;
    }
  }
}

// Read back as it stands, such a file would have its cells taken for a SAUCE record. The writer
// prevents this by adding a true record after them, even though the screen has no words to store;
// the last 128 bytes are then the record's own.
TEST(XbinFormatTest, WritesARecordWhereThePictureWouldEndAsOne) {
  // 64 x 1 cells: the file's last 128 bytes are the cells, and they start as a record does.
  Screen screen = Screen::blank({64, 1});
  const std::string id = "SAUCE00";
  // The letters fill both halves of the cells in turn: S is the first character, A its attribute.
  std::copy(id.begin(), id.end(), screen.cells.begin());
  const std::string xbin = writtenBy(writeXbin, screen);
  ASSERT_EQ(xbin.size(), 11U + 128 + 1 + 128);
  EXPECT_EQ(xbin.substr(11 + 128, 8), "\x1aSAUCE00");
  const ReadOutcome back = readXbinBytes(xbin);
  EXPECT_EQ(back.problem, "");
  EXPECT_EQ(back.screen.cells, screen.cells);
  // One cell fewer, and the file is as it was: no record.
  screen = Screen::blank({63, 1});
  // With 126 bytes of cells, the last 128 bytes of the file begin 2 bytes before the cells, inside
  // the header, so "SAUCE00" is not where a record would start and none has to be added.
  std::copy(id.begin(), id.end(), screen.cells.begin());
  EXPECT_EQ(writtenBy(writeXbin, screen).size(), 11U + 126);
}

}  // namespace
