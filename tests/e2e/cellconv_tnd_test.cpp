// cellconv end to end on TundraDraw files: the line that says colours were approximated, and
// the refusals that leave no output behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "temporary_folder.hpp"
#include "tnd_bytes.hpp"

namespace {

// Writes small TundraDraw files into a temporary folder, runs cellconv on them and checks its
// standard error, its exit status and the files it leaves. One test converts a picture whose
// colours miss the 16 text-mode ones; the other makes requests that must be refused. The bytes go
// out in binary mode, as a translated line break would shift the byte offsets that the expected
// messages quote.
void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using CellconvTndTest = TemporaryFolderTest;

TEST_F(CellconvTndTest, SaysOnceThatColoursWereApproximatedAndWritesThePicture) {
  const tnd::Colour offRed{171, 0, 0};
  const tnd::Colour offWhite{250, 250, 250};
  // Colours stay in force until changed: b takes both of a's, and c sets its foreground but keeps
  // the off-white background, so three cells hold 2 distinct colours.
  write(path("off.tnd"), tnd::header() + tnd::both('a', offRed, offWhite) + "b" +
                             tnd::foreground('c', offRed));
  write(path("exact.tnd"), tnd::header() + tnd::both('a', {170, 0, 0}, {255, 255, 255}));
  const RunResult off = runCellconv("", {.args = {path("off.tnd"), path("off.bin")}});
  EXPECT_EQ(off.err, "cellconv: " + path("off.tnd") +
                         ": its 24-bit colours are drawn as the nearest of the 16 text-mode "
                         "colours: 2 distinct colours, 2 of them approximated\r\n");
  EXPECT_EQ(off.exitStatus, 0);
  // Red on bright white: iCE colours, which the BIN's SAUCE record says.
  const std::string bin = contentOf(path("off.bin"));
  // One row of 80 cells at 2 bytes each is 160 bytes; an end-of-file byte and the 128-byte SAUCE
  // record follow. The indexing below relies on this size.
  ASSERT_GE(bin.size(), 160U + 129U);
  // 0xF4 is background 15 and foreground 4. The literals are split because b and c are hex digits,
  // which the escape before them would take in.
  EXPECT_EQ(bin.substr(0, 6), "a\xF4" "b\xF4" "c\xF4");
  // Offset 105 of the record is its flags byte, whose lowest bit selects bright backgrounds
  // instead of blinking.
  EXPECT_EQ(bin[160 + 1 + 105] & 1, 1);
  const RunResult exact = runCellconv("", {.args = {path("exact.tnd"), path("exact.xb")}});
  EXPECT_EQ(exact.err, "");
  EXPECT_EQ(exact.exitStatus, 0);
}

TEST_F(CellconvTndTest, RefusesFilesCutShortOrLyingAndWritesNothing) {
  // 9 header bytes and 2 characters put the move at byte 11; 5 of its 9 bytes are kept.
  write(path("cut.tnd"), tnd::header() + "ab" + tnd::move(0, 1).substr(0, 5));
  write(path("other.tnd"), "\x18TUNDRA25abc");
  write(path("far.tnd"), tnd::header() + tnd::move(4000000, 0) + "x");
  write(path("wide.tnd"), tnd::header() + tnd::move(0, 120) + "x");
  write(path("TITLE.XB"), "old");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string message;
    // 1 for a file that is refused, 2 for an output format that cannot be written; the latter wins
    // although wide.tnd is itself refused at 80 columns.
    int status;
  } cases[] = {
      {"a move cut short", {path("cut.tnd"), path("TITLE.XB")},
       "cellconv: " + path("cut.tnd") +
           ": the TundraDraw file ends within the cursor move at byte 11, which takes 9 bytes",
       1},
      {"another header", {path("other.tnd"), path("TITLE.XB")},
       "cellconv: " + path("other.tnd") +
           ": not a TundraDraw file: it does not start with the TundraDraw header",
       1},
      {"row 4000000", {path("far.tnd"), path("TITLE.XB")},
       "cellconv: " + path("far.tnd") +
           ": the picture is 80 x 4000001 cells, more than the 4000000 read whole; its width of "
           "80 columns is a guess, as the file does not give it: say the real one with "
           "--columns N; take a part of it with --size COLUMNSxROWS and --at COLUMN,ROW",
       1},
      {"column 120 of 80", {path("wide.tnd"), path("TITLE.XB")},
       "cellconv: " + path("wide.tnd") +
           ": the TundraDraw file moves the cursor to column 120 of row 0 (at byte 9), beyond "
           "its width of 80 columns; its width of 80 columns is a guess, as the file does not "
           "give it: say the real one with --columns N",
       1},
      {"written as TundraDraw", {path("wide.tnd"), path("new.tnd")},
       "cellconv: tnd can be read but not written: write the picture as xbin (.xb) or bin (.bin)",
       2},
  };
  for (const auto& c : cases) {
    const RunResult run = runCellconv("", {.args = c.args});
    EXPECT_TRUE(run.err.starts_with(c.message + "\r\n")) << c.name << ": " << run.err;
    EXPECT_EQ(run.exitStatus, c.status) << c.name;
    EXPECT_EQ(contentOf(path("TITLE.XB")), "old") << c.name;
  }
  // The four inputs and TITLE.XB; new.tnd must not be among them.
  EXPECT_EQ(entries(), 5) << "no file was left behind";
  // The same picture, 121 columns wide, is read.
  EXPECT_EQ(runCellconv("", {.args = {"--columns", "121", path("wide.tnd"), path("wide.xb")}})
                .exitStatus,
            0);
}

}  // namespace
