// cellconv end to end on pictures: each output takes the screen made of one, --info tells its
// size, a screenshot of a screen comes back as its cells, a GIF's frames and transparent parts
// are said, and a bad picture is refused in one line, leaving no output behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture_bytes.hpp"
#include "run_program.hpp"
#include "temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A 1 x 1 GIF of white (colour 0 of a table of two) in `frames` frames, the first transparent
// where `transparent`.
std::string gif(int frames, bool transparent = false) {
  std::string file = "GIF89a\x01\0\x01\0\x80\0\0\xFF\xFF\xFF\0\0\0"s;
  if (transparent) {
    file += "\x21\xF9\x04\x01\0\0\0\0"s;
  }
  for (int frame = 0; frame < frames; ++frame) {
    file += "\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0"s;
  }
  return file + ";";
}

// A 90 x 32 picture: a left half nearly the VGA's blue, a right half nearly its yellow (not
// quite, or it would be a screenshot of 10 x 2 cells).
std::string halves() {
  std::vector<Pixel> pixels;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 90; ++x) {
      pixels.push_back(x < 45 ? Pixel{0, 0, 160} : Pixel{250, 250, 90});
    }
  }
  return bmpOf(90, 32, pixels);
}

class CellconvPictureTest : public TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    write(path("halves.bmp"), halves());
  }
  [[nodiscard]] std::string said(const std::string& name, const std::string& line) const {
    return "cellconv: " + path(name) + ": " + line + "\r\n";
  }
};

TEST_F(CellconvPictureTest, EveryOutputTakesTheScreenOfAPicture) {
  if (underWine()) {
    const RunResult run = runCellconv("", {.args = {path("halves.bmp"), path("out.bin")}});
    EXPECT_EQ(run.err, said("halves.bmp", "this build cannot read pictures: it has no libgd (the "
                                          "Windows build has none)"));
    EXPECT_EQ(run.exitStatus, 1);
    return;
  }
  // s = min(720 / 90, 256 / 32) = 8 for the 16 rows that keep its shape; min(720 / 90, 400 / 32)
  // = 8 on 80 x 25, centred: (400 - 256) / 2 = 72.
  const std::string shaped =
      "screen 80 x 16 cells, 720 x 256 pixels; the BMP picture, 90 x 32 pixels, fitted to 720 x "
      "256 of them from pixel 0,0";
  const std::string onText =
      "screen 80 x 25 cells, 720 x 400 pixels; the BMP picture, 90 x 32 pixels, fitted to 720 x "
      "256 of them from pixel 0,72";
  const struct {
    std::vector<std::string> options;
    const char* output;
    std::string note;
  } cases[] = {
      {{}, "out.csv", onText},     {{}, "out.bas", onText},     {{"--packed"}, "packed.bas", onText},
      {{}, "out.bsv", onText},     {{}, "out.ans", shaped},     {{}, "out.bin", shaped},
      {{}, "out.xb", shaped},      {{}, "out.png", shaped},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(path("halves.bmp"));
    args.push_back(path(c.output));
    const RunResult run = runCellconv("", {.args = args});
    EXPECT_EQ(run.err, said("halves.bmp", c.note)) << c.output;
    EXPECT_EQ(run.exitStatus, 0) << c.output;
    EXPECT_GT(fs::file_size(path(c.output)), 0U) << c.output;
  }
  // The BIN: blue spaces on the left half, yellow blocks on the right (bright: no background).
  const std::string bin = contentOf(path("out.bin"));
  ASSERT_GE(bin.size(), 2U * 80 * 16);
  EXPECT_EQ(bin.substr(0, 2), " \x10"s);
  EXPECT_EQ(bin.substr(2 * 79, 2), "\xDB\x0E"s);
  const RunResult term = runCellconv("", {.args = {path("halves.bmp")}});
  EXPECT_EQ(term.exitStatus, 0);
  EXPECT_NE(term.out.find("\xE2\x96\x88"), std::string::npos);  // █ in UTF-8
  // --ice gives the bright half a background of its own.
  ASSERT_EQ(runCellconv("", {.args = {"--ice", path("halves.bmp"), path("ice.bin")}}).exitStatus,
            0);
  EXPECT_EQ(contentOf(path("ice.bin")).substr(2 * 79, 2), " \xE0"s);
}

TEST_F(CellconvPictureTest, ChoosesEachCellOnItsOwnWithCellByCell) {
  if (underWine()) {
    GTEST_SKIP() << "no libgd in the Windows build";
  }
  // Greys from 60 to 200 across, with a grain of every third pixel lighter: the eye mixes
  // greys that VGA lacks, which the cells chosen each on its own do not.
  std::vector<Pixel> pixels;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 90; ++x) {
      const auto grey = static_cast<std::uint8_t>(60 + 140 * x / 89 + ((x + y) % 3 == 0 ? 20 : 0));
      pixels.push_back({grey, grey, grey});
    }
  }
  write(path("ramp.bmp"), bmpOf(90, 32, pixels));
  for (const char* output : {"viewed.bin", "cells.bin"}) {
    std::vector<std::string> args{path("ramp.bmp"), path(output)};
    if (output == std::string("cells.bin")) {
      args.insert(args.begin(), "--cell-by-cell");
    }
    EXPECT_EQ(runCellconv("", {.args = args}).exitStatus, 0) << output;
  }
  EXPECT_NE(contentOf(path("viewed.bin")), contentOf(path("cells.bin")));
}

TEST_F(CellconvPictureTest, TellsAPicturesSizeAndTheScreenItBecomes) {
  if (underWine()) {
    GTEST_SKIP() << "the Windows build reads no pictures";
  }
  const RunResult info = runCellconv("", {.args = {"--info", path("halves.bmp")}});
  EXPECT_EQ(info.exitStatus, 0);
  // 90 x 32 pixels keep their shape in 80 columns of 9 x 16 pixels as 720 x 256: 16 rows. As
  // a listing takes it, it is the 80 x 25 screen, and that screen's listing is told.
  EXPECT_NE(info.out.find(textLines("format: picture\npicture: BMP, 90 x 32 pixels\n"
                                    "screen without --size: 80 x 16 cells in ANSI, BIN, XBin, "
                                    "PNG and the terminal, which keep its shape; 80 x 25 in "
                                    "values, listings and BSAVE\nsize: 80 x 25 cells\n")),
            std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find(textLines("listing lines: 502, from 30000 to 35010\n")),
            std::string::npos)
      << info.out;
  // 40 columns draw cells 18 pixels wide, 80 x 50 glyphs 8 rows tall: both boxes are 720 x 400,
  // and 90 x 32 pixels take s = min(720 / 90, 400 / 32) = 8, 720 x 256 at (400 - 256) / 2 = 72.
  for (const char* size : {"40x25", "80x50"}) {
    const std::string columns = std::string(size).substr(0, 2);
    const std::string rows = std::string(size).substr(3);
    const RunResult run =
        runCellconv("", {.args = {"--size", size, path("halves.bmp"), path("halves.bin")}});
    EXPECT_EQ(run.err, said("halves.bmp", "screen " + columns + " x " + rows +
                                              " cells, 720 x 400 pixels; the BMP picture, 90 x "
                                              "32 pixels, fitted to 720 x 256 of them from pixel "
                                              "0,72"))
        << size;
    EXPECT_EQ(run.exitStatus, 0) << size;
  }
}

TEST_F(CellconvPictureTest, ReadsAScreenshotAsItsCellsAndPicturesFromStandardInput) {
  if (underWine()) {
    GTEST_SKIP() << "the Windows build reads no pictures";
  }
  // 18 x 16 pixels of blue: two cells of 9 x 16, each a space on blue.
  write(path("blue.bmp"), bmpOf(18, 16, std::vector<Pixel>(18 * 16, vga(1))));
  const RunResult run = runCellconv("", {.args = {path("blue.bmp"), path("blue.bin")}});
  EXPECT_EQ(run.err, said("blue.bmp", "read as an exact text screen: 2 x 1 cells of 9 x 16 pixels"));
  EXPECT_EQ(contentOf(path("blue.bin")).substr(0, 4), " \x10 \x10"s);
  const RunResult piped = runCellconv(
      "", {.args = {"--from", "picture", "-", path("piped.bin")}, .stdinPath = path("blue.bmp")});
  EXPECT_EQ(piped.err,
            "cellconv: standard input: read as an exact text screen: 2 x 1 cells of 9 x 16 "
            "pixels\r\n");
  EXPECT_EQ(contentOf(path("piped.bin")), contentOf(path("blue.bin")));
  // Without --from its bytes tell what it is; bytes that tell nothing are refused.
  const RunResult known =
      runCellconv("", {.args = {"-", path("known.bin")}, .stdinPath = path("blue.bmp")});
  EXPECT_EQ(known.err, piped.err);
  EXPECT_EQ(contentOf(path("known.bin")), contentOf(path("blue.bin")));
  const RunResult unknown = runCellconv("hello\r\n", {.args = {"-", path("unknown.bin")}});
  EXPECT_EQ(unknown.err,
            "cellconv: standard input: its bytes do not tell its format, and it has no name that "
            "would: give --from\r\n");
  EXPECT_EQ(unknown.exitStatus, 1);
  EXPECT_FALSE(fs::exists(path("unknown.bin")));
  // A screenshot of a character --glyphs leaves out is fitted as any picture is: ▀ (the VGA
  // font's top 7 rows) in yellow on blue is a block, not ASCII.
  std::vector<Pixel> halfBlock(9 * 16, vga(1));
  std::fill(halfBlock.begin(), halfBlock.begin() + 9 * 7, vga(14));
  write(path("half.bmp"), bmpOf(9, 16, halfBlock));
  for (const char* glyphs : {"all", "blocks", "ascii"}) {
    const RunResult half =
        runCellconv("", {.args = {"--glyphs", glyphs, "--size", "1x1", path("half.bmp"),
                                  path("half.xb")}});
    EXPECT_EQ(half.err, said("half.bmp", std::string(glyphs) == "ascii"
                                             ? "screen 1 x 1 cells, 9 x 16 pixels; the BMP "
                                               "picture, 9 x 16 pixels, fitted to 9 x 16 of them "
                                               "from pixel 0,0"
                                             : "read as an exact text screen: 1 x 1 cells of 9 x "
                                               "16 pixels"))
        << glyphs;
  }
  // A size of its own is fitted to, however exactly the picture draws another.
  const RunResult sized = runCellconv("", {.args = {"--size", "4x1", path("blue.bmp"), path("4.bin")}});
  EXPECT_EQ(sized.err, said("blue.bmp", "screen 4 x 1 cells, 36 x 16 pixels; the BMP picture, 18 "
                                        "x 16 pixels, fitted to 18 x 16 of them from pixel 9,0"));
}

TEST_F(CellconvPictureTest, SaysWhatItLeftOutOfAGif) {
  if (underWine()) {
    GTEST_SKIP() << "the Windows build reads no pictures";
  }
  // s = min(18 / 1, 16 / 1) = 16: 16 x 16 pixels at (18 - 16) / 2 = 1.
  write(path("frames.gif"), gif(3));
  const RunResult frames =
      runCellconv("", {.args = {"--size", "2x1", path("frames.gif"), path("frames.bin")}});
  EXPECT_EQ(frames.err,
            said("frames.gif", "the GIF picture holds 3 frames: the first is read") +
                said("frames.gif", "screen 2 x 1 cells, 18 x 16 pixels; the GIF picture, 1 x 1 "
                                   "pixels, fitted to 16 x 16 of them from pixel 1,0"));
  EXPECT_EQ(frames.exitStatus, 0);
  write(path("clear.gif"), gif(1, true));
  const RunResult clear =
      runCellconv("", {.args = {"--size", "2x1", path("clear.gif"), path("clear.bin")}});
  EXPECT_EQ(clear.err, said("clear.gif", "its transparent parts are laid over black") +
                           said("clear.gif", "screen 2 x 1 cells, 18 x 16 pixels; the GIF "
                                             "picture, 1 x 1 pixels, fitted to 16 x 16 of them "
                                             "from pixel 1,0"));
  EXPECT_EQ(contentOf(path("clear.bin")).substr(0, 4), " \x00 \x00"s);
  EXPECT_NE(contentOf(path("frames.bin")).substr(0, 4), " \x00 \x00"s);
}

TEST_F(CellconvPictureTest, RefusesABadPictureInOneLineAndWritesNothing) {
  if (underWine()) {
    GTEST_SKIP() << "the Windows build reads no pictures";
  }
  ASSERT_EQ(runCellconv("", {.args = {path("halves.bmp"), path("whole.png")}}).exitStatus, 0);
  const std::string png = contentOf(path("whole.png"));
  const std::string bmp = halves();
  const std::string ihdr = "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x4E\x20\0\0\x4E\x20\x08\x02\0\0\0"
                           "\0\0\0\0\0\0\0\0IEND\xAE\x42\x60\x82"s;
  // The PNG with its first IDAT chunk's CRC (after its length, type and data) one bit off.
  std::string damaged = png;
  const std::size_t idat = damaged.find("IDAT");
  const std::size_t length = std::size_t{static_cast<std::uint8_t>(damaged[idat - 2])} << 8 |
                             static_cast<std::uint8_t>(damaged[idat - 1]);
  ASSERT_EQ(damaged.compare(idat - 4, 2, "\0\0"s), 0) << "an IDAT chunk of 64 KiB or more";
  damaged[idat + 4 + length] = static_cast<char>(damaged[idat + 4 + length] ^ 1);
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"cut.png", png.substr(0, png.size() / 2), "the PNG picture is cut short"},
      {"empty.png", "", "the file is empty"},
      {"text.jpg", "a photo, they said\n", "the file holds no PNG, JPEG, GIF or BMP picture"},
      {"none.gif", "GIF89a\x01\0\x01\0\0\0\0;"s, "the GIF picture has no frame"},
      {"huge.png", ihdr,
       "the PNG picture is 20000 x 20000 pixels, more than the 100000000 pixels a picture may "
       "have"},
      {"cut.bmp", bmp.substr(0, bmp.size() - 3), "the BMP picture is cut short"},
      {"broken.png", png.substr(0, 41) + std::string(png.size() - 41, '\x55'),
       "the PNG picture is cut short"},
      {"damaged.png", damaged, "libgd could not decode the PNG picture: IDAT: CRC error"},
      // A BMP of a header version libgd does not read, named for ANSI: its bytes still say BMP.
      {"v52.ans", bmpOf(3, 2, std::vector<Pixel>(6, vga(4)), 52),
       "the name says ansi, but the file holds a BMP picture: read as picture; the BMP picture "
       "has a bitmap header of 52 bytes, of no version cellconv reads"},
  };
  for (const auto& c : cases) {
    write(path(c.name), c.bytes);
    write(path("old.bin"), "old");
    const RunResult over = runCellconv("", {.args = {path(c.name), path("old.bin")}});
    EXPECT_EQ(over.err, said(c.name, c.problem)) << c.name;
    EXPECT_EQ(over.exitStatus, 1) << c.name;
    EXPECT_EQ(contentOf(path("old.bin")), "old") << c.name;
    const RunResult fresh = runCellconv("", {.args = {path(c.name), path("new.xb")}});
    EXPECT_EQ(fresh.exitStatus, 1) << c.name;
    EXPECT_FALSE(fs::exists(path("new.xb"))) << c.name;
  }
  // On standard input, with no name to go by.
  const RunResult piped =
      runCellconv("", {.args = {"-", path("piped.bin")}, .stdinPath = path("v52.ans")});
  EXPECT_EQ(piped.err,
            "cellconv: standard input: the BMP picture has a bitmap header of 52 bytes, of no "
            "version cellconv reads\r\n");
  EXPECT_EQ(piped.exitStatus, 1);
  EXPECT_FALSE(fs::exists(path("piped.bin")));
  const RunResult at = runCellconv("", {.args = {"--at", "1,1", path("halves.bmp"), path("at.bin")}});
  EXPECT_EQ(at.err, said("halves.bmp", "--at takes a part of a screen, and a picture is fitted "
                                       "whole: choose the screen with --size COLUMNSxROWS alone"));
  EXPECT_EQ(at.exitStatus, 1);
}

}  // namespace
