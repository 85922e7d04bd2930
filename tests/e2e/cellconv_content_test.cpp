// cellconv end to end on files whose name says one format and whose bytes plainly say another:
// read as what they are, with a line that says so; refused, naming what they hold, when that is
// nothing cellconv reads; and read as --from says, with a warning, when the user named it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_program.hpp"
#include "temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string little(unsigned value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// An XBin picture of cells that differ from one another.
std::string xbinPicture(unsigned columns, unsigned rows) {
  std::string file = "XBIN\x1a" + little(columns) + little(rows) + "\x10\x00"s;
  for (unsigned cell = 0; cell < columns * rows; ++cell) {
    file += static_cast<char>('A' + cell % 26);
    file += static_cast<char>((cell * 13) % 256);
  }
  return file;
}

const std::string kZip = "PK\x03\x04\x14\0\0\0\0\0"s;
const std::string kPng = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0"s;
const std::string kWordDocument = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + std::string(504, '\0');
// 10 PRINT "HI", 20 DATA 1,2,3, 30 END as pcbasic's SAVE "P" writes it.
const std::string kTokenized =
    "\xFF\x79\x12\x0A\x00\x91\x20\x22\x48\x49\x22\x00\x85\x12\x14\x00\x84\x20\x31\x2C\x32\x2C\x33"
    "\x00\x8B\x12\x1E\x00\x81\x00\x00\x00\x1A"s;

class CellconvContentTest : public TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    write(path("art.xb"), xbinPicture(40, 25));
    // The same screen as cellconv writes it in each format, named for what it is.
    for (const char* name : {"art.bin", "ART.BAS", "art.csv"}) {
      ASSERT_EQ(runCellconv("", {.args = {path("art.xb"), path(name)}}).exitStatus, 0) << name;
    }
  }
};

TEST_F(CellconvContentTest, ReadsAFileAsWhatItHoldsAndSaysSo) {
  const struct {
    const char* holds;
    const char* misnamed;
    const char* said;  // after "the name says "
  } cases[] = {
      {"art.xb", "xbin.ans", "ansi, but the file holds an XBin picture: read as xbin"},
      {"art.xb", "xbin.bsv", "bsave, but the file holds an XBin picture: read as xbin"},
      {"ART.BAS", "listing.ans", "ansi, but the file holds a BASIC program: read as listing"},
      {"ART.BAS", "listing.csv", "values, but the file holds a BASIC program: read as listing"},
      {"ART.BAS", "listing.pcb", "pcboard, but the file holds a BASIC program: read as listing"},
      {"art.csv", "values.bas",
       "listing, but the file holds comma-separated values: read as values"},
      {"art.csv", "values.avt", "avatar, but the file holds comma-separated values: read as values"},
  };
  for (const auto& c : cases) {
    write(path(c.misnamed), contentOf(path(c.holds)));
    const RunResult run = runCellconv("", {.args = {path(c.misnamed), path("out.bin")}});
    EXPECT_EQ(run.err, "cellconv: " + path(c.misnamed) + ": the name says " + c.said + "\r\n")
        << c.misnamed;
    EXPECT_EQ(run.exitStatus, 0) << c.misnamed;
    EXPECT_TRUE(contentOf(path("out.bin")) == contentOf(path("art.bin"))) << c.misnamed;
  }
  // --info tells the format read.
  const RunResult info = runCellconv("", {.args = {"--info", path("xbin.ans")}});
  EXPECT_EQ(info.out.substr(0, textLines("format: xbin\n").size()), textLines("format: xbin\n"));
}

TEST_F(CellconvContentTest, LeavesTextToPlainTextAndAProgramToTheListingReader) {
  // A program or values are text like any other for plain text: no word.
  write(path("listing.txt"), contentOf(path("ART.BAS")));
  const RunResult text = runCellconv("", {.args = {path("listing.txt"), path("out.xb")}});
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.exitStatus, 0);
  // A BIN picture whose first cells are a ☺ and blanks, grey on black, starts as an ArtWorx
  // file does (a byte of 1, then levels up to 63): its name decides.
  std::string cells = "\x01\x07"s;
  for (int cell = 1; cell < 80 * 28; ++cell) {
    cells += " \x07"s;
  }
  write(path("smile.bin"), cells);
  const RunResult bin = runCellconv("", {.args = {path("smile.bin"), path("smile.csv")}});
  EXPECT_EQ(bin.err, "cellconv: " + path("smile.bin") +
                         ": the picture is 80 x 28 cells, written on an 80 x 43 screen, blank "
                         "beyond it: --size 80x25 takes an 80 x 25 screen of it instead (--at "
                         "COLUMN,ROW, from another cell)\r\n");
  EXPECT_EQ(bin.exitStatus, 0);
  // The listing reader says what to do about a tokenized program itself.
  write(path("TOKENS.BAS"), kTokenized);
  const RunResult tokens = runCellconv("", {.args = {path("TOKENS.BAS"), path("out.xb")}});
  EXPECT_EQ(tokens.err, "cellconv: " + path("TOKENS.BAS") +
                            ": the program is saved in tokenized form; save it as text "
                            "(SAVE \"NAME\",A) and try again\r\n");
  EXPECT_EQ(tokens.exitStatus, 1);
}

TEST_F(CellconvContentTest, RefusesAFileThatHoldsNoScreenNamingWhatItHolds) {
  const struct {
    const std::string* bytes;
    const char* misnamed;
    const char* said;  // after "the name says "
  } cases[] = {
      {&kZip, "art.ans", "ansi, but the file holds a ZIP archive, which cellconv cannot read"},
      {&kZip, "art.xb", "xbin, but the file holds a ZIP archive, which cellconv cannot read"},
      {&kWordDocument, "letter.txt",
       "text, but the file holds an OLE document (a Word .doc, say), which cellconv cannot read"},
      {&kTokenized, "GAME.ANS",
       "ansi, but the file holds a BASIC program saved in tokenized form, which cellconv cannot "
       "read: save it as text (SAVE \"NAME\",A) and try again"},
  };
  for (const auto& c : cases) {
    write(path(c.misnamed), *c.bytes);
    write(path("out.bin"), "old");
    const RunResult run = runCellconv("", {.args = {path(c.misnamed), path("out.bin")}});
    EXPECT_EQ(run.err, "cellconv: " + path(c.misnamed) + ": the name says " + c.said + "\r\n")
        << c.misnamed;
    EXPECT_EQ(run.exitStatus, 1) << c.misnamed;
    EXPECT_EQ(contentOf(path("out.bin")), "old") << c.misnamed;
  }
}

TEST_F(CellconvContentTest, ReadsAsFromSaysAndWarnsWhenTheBytesAreAnotherFormats) {
  write(path("shot.png"), kPng);
  const RunResult png = runCellconv("", {.args = {"--from", "ansi", path("shot.png"), path("a.bin")}});
  EXPECT_EQ(png.err, "cellconv: " + path("shot.png") +
                         ": read as ansi, as --from says, though the bytes are those of a PNG "
                         "picture\r\n");
  EXPECT_EQ(png.exitStatus, 0);
  // From standard input, through a pipe, the same; and a failure after it says both.
  const RunResult piped =
      runCellconv(kPng, {.args = {"--from", "ansi", "-", path("b.bin")}});
  EXPECT_EQ(piped.err, "cellconv: standard input: read as ansi, as --from says, though the bytes "
                       "are those of a PNG picture\r\n");
  EXPECT_TRUE(contentOf(path("b.bin")) == contentOf(path("a.bin")));
  const RunResult values = runCellconv(contentOf(path("art.csv")),
                                       {.args = {"--from", "listing", "-", path("c.bin")}});
  EXPECT_TRUE(values.err.starts_with(
      "cellconv: standard input: read as listing, as --from says, though the bytes are those of "
      "comma-separated values; line "))
      << values.err;
  EXPECT_EQ(values.exitStatus, 1);
}

TEST_F(CellconvContentTest, ReadsStandardInputWholeAfterLookingAtItsStart) {
  // Past what is looked at (64 KiB): a values file whose first value has 70,000 blanks before
  // it, and a picture of 80,000 cells, each through a pipe and as a file.
  const std::string values = std::string(70000, ' ') + contentOf(path("art.csv"));
  write(path("tall.xb"), xbinPicture(80, 1000));
  ASSERT_EQ(runCellconv("", {.args = {path("tall.xb"), path("tall.bin")}}).exitStatus, 0);
  const struct {
    std::string bytes;
    const char* format;
    std::string expected;
  } cases[] = {
      {values, "values", contentOf(path("art.bin"))},
      {contentOf(path("tall.xb")), "xbin", contentOf(path("tall.bin"))},
  };
  for (const auto& c : cases) {
    write(path("input"), c.bytes);
    for (const bool file : {false, true}) {
      RunOptions options{.args = {"--from", c.format, "--to", "bin", "-", "-"}};
      if (file) {
        options.stdinPath = path("input");
      }
      const RunResult run = runCellconv(file ? "" : c.bytes, options);
      EXPECT_EQ(run.err, "") << c.format << (file ? " from a file" : " through a pipe");
      EXPECT_TRUE(run.out == c.expected) << c.format << (file ? " from a file" : " through a pipe");
    }
  }
}

}  // namespace
