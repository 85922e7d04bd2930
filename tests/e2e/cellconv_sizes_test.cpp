// cellconv end to end with screens of every size: whole pictures through every format, the
// text screens that values, listings and BSAVE hold, and what travels with the cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run_program.hpp"
#include "temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string little(unsigned value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Cells that differ from one another, with every character but the five an ANSI reader takes
// as controls, and every attribute.
std::string cellBytes(unsigned columns, unsigned rows) {
  std::string cells;
  for (unsigned cell = 0; cell < columns * rows; ++cell) {
    unsigned character = (cell * 7) % 256;
    if (character == 9 || character == 10 || character == 13 || character == 26 ||
        character == 27) {
      character = 250;
    }
    cells += static_cast<char>(character);
    cells += static_cast<char>((cell * 13 + cell / columns) % 256);
  }
  return cells;
}

// An XBin file: its header (no font height of its own: 16), then what `flags` says follows.
std::string xbin(unsigned columns, unsigned rows, unsigned flags, const std::string& rest) {
  return "XBIN\x1a" + little(columns) + little(rows) + "\x10" + static_cast<char>(flags) + rest;
}

using CellconvSizesTest = TemporaryFolderTest;

TEST_F(CellconvSizesTest, RoundTripsEveryTextScreenThroughEveryFormat) {
  const struct {
    unsigned columns;
    unsigned rows;
  } sizes[] = {{40, 25}, {80, 25}, {80, 43}, {80, 50}};
  for (const auto& size : sizes) {
    const std::string picture = xbin(size.columns, size.rows, 0, cellBytes(size.columns, size.rows));
    write(path("start.xb"), picture);
    for (const char* name : {"screen.bas", "screen.csv", "screen.bin", "screen.ans", "screen.bsv",
                             "screen.xb"}) {
      const std::string where = std::to_string(size.columns) + " x " + std::to_string(size.rows) +
                                " through " + name;
      const RunResult there = runCellconv("", {.args = {path("start.xb"), path(name)}});
      EXPECT_EQ(there.err, "") << where;
      EXPECT_EQ(there.exitStatus, 0) << where;
      const RunResult back = runCellconv("", {.args = {path(name), path("back.xb")}});
      EXPECT_EQ(back.err, "") << where;
      EXPECT_EQ(back.exitStatus, 0) << where;
      EXPECT_TRUE(contentOf(path("back.xb")) == picture) << where;
    }
  }
}

TEST_F(CellconvSizesTest, ReadsAListingOfEveryTextScreenWithoutItsRemarks) {
  for (const auto& [columns, rows] : {std::pair{40U, 25U}, {80U, 25U}, {80U, 43U}, {80U, 50U}}) {
    const std::string picture = xbin(columns, rows, 0, cellBytes(columns, rows));
    write(path("start.xb"), picture);
    ASSERT_EQ(runCellconv("", {.args = {path("start.xb"), path("screen.bas")}}).exitStatus, 0);
    // Crunched: the lines of its two remarks deleted, its DATA lines keeping their numbers.
    std::istringstream listing(contentOf(path("screen.bas")));
    std::string crunched;
    for (std::string line; std::getline(listing, line);) {
      if (line.find(" ' ") == std::string::npos) {
        crunched += line + "\n";
      }
    }
    write(path("crunched.bas"), crunched);
    const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
    const RunResult back = runCellconv("", {.args = {path("crunched.bas"), path("back.xb")}});
    EXPECT_EQ(back.err, "") << size;
    EXPECT_EQ(back.exitStatus, 0) << size;
    EXPECT_TRUE(contentOf(path("back.xb")) == picture) << size;
  }
}

TEST_F(CellconvSizesTest, WritesTheListingPackedAndReadsItBack) {
  for (const auto& [columns, rows] : {std::pair{40U, 25U}, {80U, 25U}, {80U, 43U}, {80U, 50U}}) {
    const std::string picture = xbin(columns, rows, 0, cellBytes(columns, rows));
    write(path("start.xb"), picture);
    const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
    const RunResult there =
        runCellconv("", {.args = {"--packed", path("start.xb"), path("screen.bas")}});
    EXPECT_EQ(there.err, "") << size;
    // The packed form: its remark, then DATA lines of one quoted string each, never hex bytes.
    const std::string listing = contentOf(path("screen.bas"));
    EXPECT_EQ(listing.substr(0, listing.find("\r\n") + 2),
              "30000 REM packed screen " + size + "\r\n");
    std::istringstream lines(listing.substr(listing.find("\r\n") + 2));
    int number = 30010;
    for (std::string line; std::getline(lines, line); number += 10) {
      const std::string head = std::to_string(number) + " DATA \"";
      EXPECT_EQ(line.substr(0, head.size()), head) << size;
      EXPECT_EQ(line.substr(line.size() - 2), "\"\r") << size;
    }
    EXPECT_GT(number, 30010) << size;
    const RunResult back = runCellconv("", {.args = {path("screen.bas"), path("back.xb")}});
    EXPECT_EQ(back.err, "") << size;
    EXPECT_TRUE(contentOf(path("back.xb")) == picture) << size;
    const RunResult info = runCellconv("", {.args = {"--info", path("screen.bas")}});
    const std::string firstLine = textLines("format: listing (packed)\n");
    EXPECT_EQ(info.out.substr(0, firstLine.size()), firstLine) << size;
  }
}

TEST_F(CellconvSizesTest, ConvertsATallPictureWholeOrSaysWhichScreenToTake) {
  const std::string picture = xbin(80, 1000, 0, cellBytes(80, 1000));
  write(path("tall.xb"), picture);
  for (const char* name : {"tall.bin", "tall.ans"}) {
    const RunResult there = runCellconv("", {.args = {path("tall.xb"), path(name)}});
    EXPECT_EQ(there.err, "") << name;
    const RunResult back = runCellconv("", {.args = {path(name), path("back.xb")}});
    EXPECT_EQ(back.err, "") << name;
    EXPECT_TRUE(contentOf(path("back.xb")) == picture) << name;
  }
  const RunResult listing = runCellconv("", {.args = {path("tall.xb"), path("TALL.BAS")}});
  EXPECT_EQ(listing.err, "cellconv: " + path("tall.xb") +
                             ": the picture is 80 x 1000 cells, larger than any text screen (40 x "
                             "25, 80 x 25, 80 x 43 or 80 x 50); choose the screen with --size "
                             "COLUMNSxROWS and the part to take with --at COLUMN,ROW\r\n");
  EXPECT_EQ(listing.exitStatus, 1);
  EXPECT_FALSE(fs::exists(path("TALL.BAS")));
  // A window of it: rows 500 to 524, as the picture holds them.
  const RunResult window = runCellconv(
      "", {.args = {"--size", "80x25", "--at", "0,500", path("tall.xb"), path("part.bsv")}});
  EXPECT_EQ(window.err, "");
  const std::string page = contentOf(path("part.bsv"));
  ASSERT_EQ(page.size(), 7U + 4000 + 1);
  EXPECT_EQ(page.substr(0, 7), std::string("\xfd\x00\xb8\x00\x00", 5) + little(4000));
  EXPECT_TRUE(page.substr(7, 4000) == picture.substr(11 + 2 * 80 * 500, 4000));
}

TEST_F(CellconvSizesTest, PutsASmallerPictureOnTheSmallestTextScreenThatHoldsIt) {
  const struct {
    unsigned columns;
    unsigned rows;
    unsigned screenColumns;
    unsigned screenRows;
    std::string said;  // after "the picture is C x R cells, written on ...: "
  } cases[] = {
      {40, 25, 40, 25, ""},
      {41, 1, 80, 25, "--size COLUMNSxROWS chooses another screen"},
      {41, 25, 80, 25, "--size COLUMNSxROWS chooses another screen"},
      {20, 26, 80, 43, "--size 40x25 takes a 40 x 25 screen of it instead (--at COLUMN,ROW, from another cell)"},
      {40, 30, 80, 43, "--size 40x25 takes a 40 x 25 screen of it instead (--at COLUMN,ROW, from another cell)"},
      {60, 43, 80, 43, "--size 80x25 takes an 80 x 25 screen of it instead (--at COLUMN,ROW, from another cell)"},
      {80, 44, 80, 50, "--size 80x25 takes an 80 x 25 screen of it instead (--at COLUMN,ROW, from another cell)"},
  };
  for (const auto& c : cases) {
    write(path("small.xb"), xbin(c.columns, c.rows, 0, std::string(2 * c.columns * c.rows, 'x')));
    const RunResult run = runCellconv("", {.args = {path("small.xb"), path("page.bsv")}});
    const std::string padded =
        c.said.empty() ? ""
                       : "cellconv: " + path("small.xb") + ": the picture is " +
                             std::to_string(c.columns) + " x " + std::to_string(c.rows) +
                             " cells, written on " + (c.screenColumns == 80 ? "an " : "a ") +
                             std::to_string(c.screenColumns) + " x " +
                             std::to_string(c.screenRows) + " screen, blank beyond it: " + c.said +
                             "\r\n";
    EXPECT_EQ(run.err, padded) << c.columns << " x " << c.rows;
    const std::string page = contentOf(path("page.bsv"));
    const unsigned bytes = 2 * c.screenColumns * c.screenRows;
    ASSERT_EQ(page.size(), 7U + bytes + 1) << c.columns << " x " << c.rows;
    // The picture's last cell, and the blank beyond it: a space, light grey on black.
    const std::size_t last = 7 + 2 * ((c.rows - 1) * c.screenColumns + c.columns - 1);
    EXPECT_EQ(page.substr(last, 2), "xx") << c.columns << " x " << c.rows;
    EXPECT_EQ(page.substr(7 + bytes - 2, 2), c.rows == c.screenRows && c.columns == c.screenColumns
                                                 ? "xx"
                                                 : " \x07")
        << c.columns << " x " << c.rows;
  }
}

TEST_F(CellconvSizesTest, KeepsPaletteFontAndSauceWhereTheOutputHoldsThem) {
  std::string palette;
  for (int level = 0; level < 48; ++level) {
    palette += static_cast<char>(63 - level);
  }
  const std::string font(256 * 16, '\x5a');
  std::string record = "SAUCE00" + std::string(83, ' ') + std::string(38, '\0');
  record.replace(7, 9, "A TITLE!!");
  record.replace(42, 6, "AUTHOR");
  record.replace(62, 5, "GROUP");
  record.replace(82, 8, "19961231");
  record[94] = 6;    // XBin
  record[104] = 1;   // a comment line
  const std::string comment = "COMNT" + std::string("a comment") + std::string(55, ' ');
  const std::string picture =
      xbin(80, 25, 1 | 2 | 8, palette + font + cellBytes(80, 25)) + "\x1a" + comment + record;
  write(path("art.xb"), picture);

  // An XBin keeps them all.
  const RunResult same = runCellconv("", {.args = {path("art.xb"), path("copy.xb")}});
  EXPECT_EQ(same.err, "");
  const std::string copy = contentOf(path("copy.xb"));
  EXPECT_TRUE(copy.substr(0, copy.size() - 128) == picture.substr(0, picture.size() - 128));
  EXPECT_TRUE(copy.substr(copy.size() - 128, 90) == record.substr(0, 90));
  EXPECT_EQ(copy[copy.size() - 128 + 104], 1);  // the comment count

  // ANSI and BIN keep the SAUCE words, and say that the palette and font are left out.
  for (const char* name : {"art.ans", "art.bin"}) {
    const RunResult run = runCellconv("", {.args = {path("art.xb"), path(name)}});
    EXPECT_EQ(run.exitStatus, 0) << name;
    EXPECT_EQ(run.err, "cellconv: " + path(name) + ": the palette and font of the input left "
                       "out: " + (name[4] == 'a' ? "ansi" : "bin") + " cannot hold them\r\n")
        << name;
    const std::string written = contentOf(path(name));
    EXPECT_TRUE(written.substr(written.size() - 128 - 69, 69) == "COMNT" + comment.substr(5))
        << name;
    EXPECT_TRUE(written.substr(written.size() - 128 + 7, 83) == record.substr(7, 83)) << name;
    EXPECT_EQ(written[written.size() - 128 + 104], 1) << name;  // the comment count
  }

  // The others name all that they leave out; a PNG is drawn with the palette and font.
  const struct {
    const char* name;
    std::string leftOut;
  } others[] = {
      {"art.bas", "the iCE colours, palette, font and SAUCE words of the input left out: listing "
                  "cannot hold them (in BASIC, bit 7 blinks)"},
      {"art.csv", "the iCE colours, palette, font and SAUCE words of the input left out: values "
                  "cannot hold them (in BASIC, bit 7 blinks)"},
      {"art.bsv", "the iCE colours, palette, font and SAUCE words of the input left out: bsave "
                  "cannot hold them (in BASIC, bit 7 blinks)"},
      {"art.png", "the SAUCE words of the input left out: png cannot hold them"},
      {"", "the palette, font and SAUCE words of the input left out: term cannot hold them"},
  };
  for (const auto& other : others) {
    std::vector<std::string> args = {path("art.xb")};
    if (other.name[0] != '\0') {
      args.push_back(path(other.name));
    }
    if (other.name == std::string("art.png") && underWine()) {
      continue;  // the Windows build draws no PNG
    }
    const RunResult run = runCellconv("", {.args = args});
    EXPECT_EQ(run.exitStatus, 0) << other.name;
    EXPECT_EQ(run.err, "cellconv: " + (other.name[0] != '\0' ? path(other.name)
                                                              : std::string("standard output")) +
                           ": " + other.leftOut + "\r\n")
        << other.name;
  }
  // A palette alone is named alone.
  write(path("palette.xb"), xbin(40, 25, 1, palette + cellBytes(40, 25)));
  const RunResult listing = runCellconv("", {.args = {path("palette.xb"), path("PALETTE.BAS")}});
  EXPECT_EQ(listing.err, "cellconv: " + path("PALETTE.BAS") +
                             ": the palette of the input left out: listing cannot hold it\r\n");
  EXPECT_EQ(listing.exitStatus, 0);
}

TEST_F(CellconvSizesTest, DrawsAPngAsLargeAsItsCellsWhateverItsPalette) {
  if (underWine()) {
    GTEST_SKIP() << "the Windows build writes no PNG";
  }
  const std::string palette(48, '\x15');
  const struct {
    const char* name;
    std::string picture;
    std::string pixels;  // width and height, as the PNG's header holds them
  } cases[] = {
      {"80 x 50", xbin(80, 50, 0, cellBytes(80, 50)), std::string("\0\0\x02\xd0\0\0\x01\x90", 8)},
      {"80 x 50 with a palette", xbin(80, 50, 1, palette + cellBytes(80, 50)),
       std::string("\0\0\x02\xd0\0\0\x01\x90", 8)},  // 720 x 400
      {"40 x 25 with a palette", xbin(40, 25, 1, palette + cellBytes(40, 25)),
       std::string("\0\0\x02\xd0\0\0\x01\x90", 8)},  // 720 x 400
      {"80 x 50 with a font of 16", xbin(80, 50, 2, std::string(256 * 16, 'f') + cellBytes(80, 50)),
       std::string("\0\0\x02\x80\0\0\x03\x20", 8)},  // 640 x 800
  };
  for (const auto& c : cases) {
    write(path("art.xb"), c.picture);
    const RunResult run = runCellconv("", {.args = {path("art.xb"), path("art.png")}});
    EXPECT_EQ(run.err, "") << c.name;
    const std::string png = contentOf(path("art.png"));
    ASSERT_GT(png.size(), 24U) << c.name;
    EXPECT_TRUE(png.substr(16, 8) == c.pixels) << c.name;
    // A palette of levels 21 of 63 colours every entry of the PNG's own 85 of 255.
    if (std::string_view(c.name).ends_with("with a palette")) {
      const std::size_t plte = png.find("PLTE");
      ASSERT_NE(plte, std::string::npos) << c.name;
      std::size_t length = 0;
      for (std::size_t at = plte - 4; at < plte; ++at) {
        length = length << 8U | static_cast<unsigned char>(png[at]);
      }
      EXPECT_EQ(png.substr(plte + 4, length), std::string(length, '\x55')) << c.name;
    }
  }
  // Refused before it is drawn.
  write(path("tall.xb"), xbin(80, 50000, 0, cellBytes(80, 50000)));
  const RunResult run = runCellconv("", {.args = {path("tall.xb"), path("tall.png")}});
  EXPECT_EQ(run.err, "cellconv: " + path("tall.png") +
                         ": a PNG picture holds at most 100000000 pixels, and this one would be "
                         "720 x 800000; take a part of it with --size COLUMNSxROWS and --at "
                         "COLUMN,ROW\r\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_FALSE(fs::exists(path("tall.png")));
}

TEST_F(CellconvSizesTest, ReadsABsaveImageOfAnySizeItIsTold) {
  // A dump of all 16 KiB of the colour text memory: only --size says which screen it holds.
  const std::string cells = cellBytes(80, 25);
  const std::string dump = std::string("\xfd\x00\xb8\x00\x00", 5) + little(16384) + cells +
                           std::string(16384 - cells.size(), '\0') + "\x1a";
  write(path("dump.bsv"), dump);
  const RunResult unsized = runCellconv("", {.args = {path("dump.bsv"), path("a.xb")}});
  EXPECT_EQ(unsized.err, "cellconv: " + path("dump.bsv") +
                             ": the BSAVE image holds 16384 bytes, not a text screen of 40 x 25, "
                             "80 x 25, 80 x 43 or 80 x 50 cells (2000, 4000, 6880 or 8000 "
                             "bytes); say its size with --size COLUMNSxROWS\r\n");
  const RunResult sized =
      runCellconv("", {.args = {"--size", "80x25", path("dump.bsv"), path("a.xb")}});
  EXPECT_EQ(sized.err, "");
  EXPECT_TRUE(contentOf(path("a.xb")) == xbin(80, 25, 0, cells));
}

TEST_F(CellconvSizesTest, TellsWhatAFileHolds) {
  std::string record = "SAUCE00" + std::string(83, ' ') + std::string(38, '\0');
  record.replace(7, 5, "Title");
  record.replace(42, 5, "Matt\xfd");
  record.replace(82, 8, "19961231");
  record[94] = 1;  // Character
  record[95] = 1;  // ANSi
  record[105] = 1;  // iCE colours
  write(path("sauced.ans"), "x\x1b[29By\x1a" + record);  // 80 columns, a guess; 30 rows
  write(path("tall.xb"), xbin(80, 100, 2, std::string(256 * 16, '\x18') + cellBytes(80, 100)));
  const struct {
    std::vector<std::string> args;
    std::string told;
  } cases[] = {
      {{"--info", path("sauced.ans")},
       "format: ansi\n"
       "encoding: code page 437\n"
       "size: 80 x 30 cells\n"
       "width: a guess: the file does not give it (--columns says it)\n"
       "ice colours: yes: bit 7 is a bright background\n"
       "font: none of its own (the VGA font)\n"
       "palette: none of its own (the VGA palette)\n"
       "title: Title\n"
       "author: Matt²\n"
       "date: 19961231\n"
       "text screen: 80 x 43\n"
       // 3440 bytes a plane: 430 DATA lines of 36 bytes each, and the two remarks of 15 and 14.
       "listing lines: 862, from 30000 to 38610\n"
       "listing bytes: 30989\n"
       // Merged, the 860 DATA lines take 30 bytes each and the remarks 14 and 13. Packed: the
       // remark (2 + 2 + 1 + 22 + 1) and a DATA line of 9 bytes for each plane's string. The
       // characters (77 with the size's 2): an empty table (1), x and a blank as a run of two
       // bytes (5), 2319 blanks in 22 repeats of at most 108 (44), y as a byte (3), then 1118
       // blanks: a copy of the row above as far as the cell under y (2), then 10 repeats (20).
       // A table of the three values costs 7 and saves 3. The attributes (68): an empty table
       // (1), 07 as a byte (3) and 3439 more in 32 repeats (64).
       "listing memory: 25827 bytes once merged\n"
       "packed listing memory: 191 bytes once merged, in 3 lines\n"},
      {{"--info", "--line", "1000", "--columns", "40", path("sauced.ans")},
       "format: ansi\n"
       "encoding: code page 437\n"
       "size: 40 x 30 cells\n"
       "width: as --columns gives it\n"
       "ice colours: yes: bit 7 is a bright background\n"
       "font: none of its own (the VGA font)\n"
       "palette: none of its own (the VGA palette)\n"
       "title: Title\n"
       "author: Matt²\n"
       "date: 19961231\n"
       "text screen: 80 x 43\n"
       // Every line number has four digits: each of the 862 lines a byte shorter.
       "listing lines: 862, from 1000 to 9610\n"
       "listing bytes: 30127\n"
       // As above: the remark, and DATA lines of 77 and 68 symbols.
       "listing memory: 25827 bytes once merged\n"
       "packed listing memory: 191 bytes once merged, in 3 lines\n"},
      {{"--info", "--columns", "40", path("tall.xb")},
       "format: xbin\n"
       "size: 80 x 100 cells\n"
       "width: as the file gives it\n"
       "ice colours: no: bit 7 blinks\n"
       "font: its own, 256 characters 8 x 16 pixels\n"
       "palette: none of its own (the VGA palette)\n"
       "text screen: none holds it (40 x 25, 80 x 25, 80 x 43 or 80 x 50)\n"
       "window: a text screen of it, --size 80x25 --at COLUMN,ROW, whose listing follows\n"
       // 80 x 25: 500 DATA lines of 36 bytes with five-digit numbers, the remarks "30000 '
       // chars" and "32510 ' attr" of 15 and 14; merged, 30 bytes a DATA line, 14 and 13.
       "listing lines: 502, from 30000 to 35010\n"
       "listing bytes: 18029\n"
       "listing memory: 15027 bytes once merged\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runCellconv("", {.args = c.args});
    EXPECT_EQ(run.err, "") << c.args.back();
    EXPECT_EQ(run.exitStatus, 0) << c.args.back();
    EXPECT_EQ(run.out, textLines(c.told)) << c.args.back();
  }
  const RunResult missing = runCellconv("", {.args = {"--info", path("missing.xb")}});
  EXPECT_EQ(missing.err, "cellconv: " + path("missing.xb") + ": No such file or directory\r\n");
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.out, "");
  const RunResult withOutput = runCellconv("", {.args = {"--info", path("tall.xb"), "x.bin"}});
  EXPECT_EQ(withOutput.exitStatus, 2);
}

}  // namespace
