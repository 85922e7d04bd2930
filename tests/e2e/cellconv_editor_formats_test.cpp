// cellconv end to end on the files of ArtWorx and iCE Draw: what it says of them, what it makes
// of them, and what it refuses, leaving the output as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor_files.hpp"
#include "run_program.hpp"
#include "temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Two rows of 80 cells, bit 7 set in some: cell n is 'a' + n % 26 on attribute 3n mod 256.
std::vector<Cell> twoRows() {
  std::vector<Cell> cells;
  for (int n = 0; n < 160; ++n) {
    cells.emplace_back('a' + n % 26, 3 * n % 256);
  }
  return cells;
}

using CellconvEditorFormatsTest = TemporaryFolderTest;

TEST_F(CellconvEditorFormatsTest, TellsWhatAFileHoldsAndKeepsItAllInXbin) {
  write(path("art.adf"), adfFile(cellBytesOf(twoRows())));
  // The same cells as an iCE Draw file saves them, 80 x 200 whatever its header says.
  write(path("art.idf"),
        idfFile(idfHeader(79, 21), cellBytesOf(twoRows()) + idfRun(80 * 198, ' ', 0x07)));
  for (const char* name : {"art.adf", "art.idf"}) {
    const RunResult info = runCellconv("", {.args = {"--info", path(name)}});
    EXPECT_EQ(info.exitStatus, 0) << name;
    const std::string expected = std::string("format: ") + (name[4] == 'a' ? "adf" : "idf") +
                                 "\nsize: 80 x 2 cells\nwidth: as the file gives it\n"
                                 "ice colours: yes: bit 7 is a bright background\n"
                                 "font: its own, 256 characters 8 x 16 pixels\n"
                                 "palette: its own\ntext screen: 80 x 25\n";
    EXPECT_EQ(info.out.substr(0, textLines(expected).size()), textLines(expected)) << name;

    const RunResult xbin = runCellconv("", {.args = {path(name), path("art.xb")}});
    EXPECT_EQ(xbin.err, "") << name;
    EXPECT_EQ(xbin.exitStatus, 0) << name;
    const std::string written = contentOf(path("art.xb"));
    // Width 80, height 2, a font 16 pixels high; flags: palette, font, iCE colours.
    EXPECT_EQ(written.substr(0, 11), std::string("XBIN\x1a\x50\x00\x02\x00\x10\x0b", 11)) << name;
    EXPECT_EQ(written.size(), 11U + 48 + 4096 + 320) << name;
    EXPECT_TRUE(written.substr(11 + 48 + 4096) == cellBytesOf(twoRows())) << name;
  }
  // BIN keeps the cells and iCE colours only, and says so.
  const RunResult bin = runCellconv("", {.args = {path("art.idf"), path("art.bin")}});
  EXPECT_EQ(bin.err, "cellconv: " + path("art.bin") +
                         ": the palette and font of the input left out: bin cannot hold them\r\n");
  EXPECT_EQ(bin.exitStatus, 0);
}

TEST_F(CellconvEditorFormatsTest, RefusesFilesCutShortOrThatLieAndWritesNothing) {
  write(path("cut.adf"), adfFile(cellBytesOf(twoRows())).substr(0, 3000));
  write(path("cut.idf"), idfFile(idfHeader(79, 0), "a\x07" + idfRun(5, 'r', 7).substr(0, 3)));
  write(path("lying.idf"), idfFile(idfHeader(65535, 999), "a\x07"));
  write(path("TITLE.BAS"), "old");
  const struct {
    const char* name;
    std::string input;
    std::string message;
  } cases[] = {
      {"ArtWorx, cut short", path("cut.adf"), "the ArtWorx file ends within its font"},
      {"iCE Draw, cut short", path("cut.idf"), "the iCE Draw file ends within a run of cells"},
      {"iCE Draw, a header that claims too much", path("lying.idf"),
       "the iCE Draw header claims 65536 x 1000 cells, more than the 4000000 read whole; take a "
       "part of it with --size COLUMNSxROWS and --at COLUMN,ROW"},
  };
  for (const auto& c : cases) {
    const RunResult run = runCellconv("", {.args = {c.input, path("TITLE.BAS")}});
    EXPECT_EQ(run.err, "cellconv: " + c.input + ": " + c.message + "\r\n") << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
    EXPECT_EQ(contentOf(path("TITLE.BAS")), "old") << c.name;
  }
  EXPECT_EQ(entries(), 4) << "no file was left behind";
  // Neither format is written.
  const RunResult adf = runCellconv("", {.args = {path("TITLE.BAS"), path("new.adf")}});
  EXPECT_EQ(adf.exitStatus, 2);
  EXPECT_EQ(adf.err.substr(0, adf.err.find("\r\n")),
            "cellconv: adf can be read but not written: write the picture as xbin (.xb) or bin "
            "(.bin)");
  EXPECT_FALSE(fs::exists(path("new.adf")));
}

}  // namespace
