/*
 * Each test drives a Picture by hand, without a file: extendTo gives it a width and perhaps a
 * height, put or putRun draws cells, and finish turns the result into a Screen or a problem text.
 * The width has to be given before cells are drawn, since a run is split into rows by it. The
 * screens are then compared through cellAt, which yields hex such as "62/2E", or "outside" beyond
 * the screen's size. Each test builds its own pictures, so the tests can run in any order.
 */
#include "formats/screen/picture.hpp"

#include <gtest/gtest.h>

#include "picture_input.hpp"

namespace {

// Gives the optional that Picture takes, where std::nullopt would mean the whole picture. The
// column and row are the picture's cell that becomes the screen's 0,0.
std::optional<Window> window(std::uint64_t column, std::uint64_t row, ScreenSize size = {40, 25}) {
  return Window{{column, row}, size};
}

TEST(PictureTest, KeepsTheChosenWindowAndBlanksWhatLiesBeyondThePicture) {
  Picture picture(window(40, 1), false);
  // Rows 0 and 1 exist, and the window starts at row 1, so only the screen's top row overlaps the
  // picture.
  picture.extendTo(80, 2);
  picture.put(39, 1, 'a', 0x1F);  // left of the window
  picture.put(40, 1, 'b', 0x2E);  // its top-left cell
  picture.put(79, 1, 'c', 0x4F);  // its top-right cell
  picture.put(40, 0, 'd', 0x4F);  // above it
  Screen screen;
  std::string problem;
  EXPECT_TRUE(picture.finish(&screen, &problem)) << problem;
  EXPECT_EQ(screen.size, (ScreenSize{40, 25}));
  // 62 is 'b' in hex: picture cell 40,1 less the window's corner 40,1 gives 0,0. Had 'a' or 'd'
  // not been dropped, a wrong offset could have put them into the screen's cells.
  EXPECT_EQ(cellAt(screen, 0, 0), "62/2E");
  EXPECT_EQ(cellAt(screen, 39, 0), "63/4F");
  EXPECT_EQ(cellAt(screen, 1, 0), "20/07");   // in the picture, never drawn
  EXPECT_EQ(cellAt(screen, 0, 24), "20/07");  // below the picture
}

TEST(PictureTest, AWindowMayHaveAnySize) {
  Picture picture(window(1, 0, {2, 3}), false);
  picture.extendTo(4, 1);
  // Row 2 is below the single row given to extendTo, yet it is kept, as put itself makes the
  // picture taller. The window starts at column 1, so the cell comes out at 1,2, the last of the 2
  // x 3 screen.
  picture.put(2, 2, 'x', 0x1E);
  Screen screen;
  std::string problem;
  EXPECT_TRUE(picture.finish(&screen, &problem)) << problem;
  EXPECT_EQ(screen.size, (ScreenSize{2, 3}));
  EXPECT_EQ(cellAt(screen, 1, 2), "78/1E");
  EXPECT_EQ(cellAt(screen, 0, 2), "20/07");
}

TEST(PictureTest, AWholePictureIsAsTallAsItsLowestRowDrawn) {
  // 100 columns, so that its rows are kept in blocks of 81 (8192 cells each): row 200 is in
  // the third block, and the second is never drawn in.
  Picture picture(std::nullopt, true);
  // A height of 0 fixes the width alone, leaving the rows to be found by what is drawn: the put in
  // row 200 makes the picture 201 rows tall.
  picture.extendTo(100, 0);
  picture.put(99, 0, 'a', 0x1F);
  picture.put(0, 200, 'b', 0x80);
  picture.put(100, 3, 'c', 0x07);  // beyond its width: not part of it
  Screen screen;
  std::string problem;
  EXPECT_TRUE(picture.finish(&screen, &problem)) << problem;
  EXPECT_EQ(screen.size, (ScreenSize{100, 201}));
  // A cell takes two bytes, its character and then its attribute, so the rows of the undrawn block
  // have to be filled in as well.
  EXPECT_EQ(screen.cells.size(), 2U * 100 * 201);
  EXPECT_EQ(cellAt(screen, 99, 0), "61/1F");
  EXPECT_EQ(cellAt(screen, 0, 200), "62/80");
  EXPECT_EQ(cellAt(screen, 50, 100), "20/07");  // in a block never drawn in
  EXPECT_EQ(cellAt(screen, 0, 3), "20/07");
  EXPECT_TRUE(screen.iceColors);
}

TEST(PictureTest, PutsARunOfCellsAcrossRowEnds) {
  // A picture 5 wide; a run of 9 cells from cell 3 (row 0, column 3) fills cells 3-11: the
  // rest of row 0, all of row 1 and row 2's first two.
  const struct {
    const char* name;
    std::optional<Window> window;
    // Rows and columns beyond a smaller window are expected as "outside", so one 3 x 5 table
    // serves windows of every size here.
    const char* expected[3][5];  // the screen's first three rows
  } cases[] = {
      {"whole", std::nullopt,
       {{"20/07", "20/07", "20/07", "2A/1E", "2A/1E"},
        {"2A/1E", "2A/1E", "2A/1E", "2A/1E", "2A/1E"},
        {"2A/1E", "2A/1E", "20/07", "20/07", "20/07"}}},
      // The window from column 1 of row 1: its own row 0 is the picture's row 1.
      {"through a window", window(1, 1, {3, 2}),
       {{"2A/1E", "2A/1E", "2A/1E", "outside", "outside"},
        {"2A/1E", "20/07", "20/07", "outside", "outside"},
        {"outside", "outside", "outside", "outside", "outside"}}},
      // A window of rows 0 and 1, which the run goes on below: its row 1 is full.
      {"through a window above the run's end", window(0, 0, {5, 2}),
       {{"20/07", "20/07", "20/07", "2A/1E", "2A/1E"},
        {"2A/1E", "2A/1E", "2A/1E", "2A/1E", "2A/1E"},
        {"outside", "outside", "outside", "outside", "outside"}}},
  };
  for (const auto& c : cases) {
    Picture picture(c.window, false);
    picture.extendTo(5, 0);
    picture.putRun(3, 9, '*', 0x1E);
    Screen screen;
    std::string problem;
    ASSERT_TRUE(picture.finish(&screen, &problem)) << problem;
    // The run ends at cell 11, and 11 / 5 is row 2, so the picture counts 3 rows even where the
    // window shows only two of them.
    EXPECT_EQ(picture.rows(), 3U) << c.name;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(cellAt(screen, column, row), c.expected[row][column])
            << c.name << " " << column << "," << row;
      }
    }
  }
}

TEST(PictureTest, RefusesAPictureTooLargeToReadWhole) {
  // The limit is inclusive: 80 x 50000 is exactly 4000000 cells and passes, while one row more
  // makes 4000080. The last case has 4294836225 cells, more than a signed 32-bit count could hold.
  const struct {
    ScreenSize size;
    const char* problem;
  } cases[] = {
      {{80, 50000}, ""},
      {{80, 50001},
       "the picture is 80 x 50001 cells, more than the 4000000 read whole; take a part of it with "
       "--size COLUMNSxROWS and --at COLUMN,ROW"},
      {{65535, 61}, ""},
      {{65535, 65535},
       "the picture is 65535 x 65535 cells, more than the 4000000 read whole; take a part of it "
       "with --size COLUMNSxROWS and --at COLUMN,ROW"},
  };
  for (const auto& c : cases) {
    Picture picture(std::nullopt, false);
    // An empty problem text marks a size that is accepted. extendTo reports a refusal at once, and
    // tooLarge keeps saying so until finish puts it into words.
    EXPECT_EQ(picture.extendTo(c.size.columns, c.size.rows), *c.problem == '\0');
    EXPECT_EQ(picture.tooLarge(), *c.problem != '\0');
    Screen screen;
    std::string problem;
    picture.finish(&screen, &problem);
    EXPECT_EQ(problem, c.problem) << c.size.columns << " x " << c.size.rows;
  }
  // Read through a window, a picture may be of any size.
  Picture windowed(window(0, 70000), false);
  // This is 8000000 cells, twice the limit, but only the window's 40 x 25 are to be kept.
  EXPECT_TRUE(windowed.extendTo(80, 100000));
  windowed.put(0, 70000, 'z', 0x07);
  Screen screen;
  std::string problem;
  EXPECT_TRUE(windowed.finish(&screen, &problem)) << problem;
  EXPECT_EQ(cellAt(screen, 0, 0), "7A/07");
}

TEST(PictureTest, GrowsOnPastTheLimitForItsSizeAndIsDescribedWithoutItsCells) {
  // Drawn row after row to row 59999: refused at its whole size, or told by it.
  for (const bool describing : {false, true}) {
    Picture picture(std::nullopt, false);
    if (describing) {
      // Asked for before the size is known or a cell is drawn, so that it holds by the time the
      // picture passes the limit.
      picture.readToDescribe();
    }
    picture.extendTo(80, 0);
    // At 80 columns the limit is reached with row 49999, so the last 10000 rows are drawn into a
    // picture already too large. They must still be counted, as both outcomes below give the full
    // height.
    for (std::uint64_t row = 0; row < 60000; ++row) {
      picture.put(0, row, 'x', 0x07);
    }
    picture.putRun(60000 * 80, 80, 'y', 0x07);  // row 60000
    EXPECT_TRUE(picture.tooLarge());
    Screen screen;
    std::string problem;
    EXPECT_EQ(picture.finish(&screen, &problem), describing);
    if (describing) {
      // The size says 0 rows, matching the empty cells, and the true height is in tooLargeRows
      // alone: 60000 rows from put and one from putRun.
      EXPECT_EQ(screen.size, (ScreenSize{80, 0}));
      EXPECT_EQ(screen.tooLargeRows, 60001U);
      EXPECT_TRUE(screen.cells.empty());
    } else {
      EXPECT_EQ(problem,
                "the picture is 80 x 60001 cells, more than the 4000000 read whole; "
                "take a part of it with --size COLUMNSxROWS and --at COLUMN,ROW");
    }
  }
  // A picture small enough is described as it is, cells and all.
  Picture small(std::nullopt, false);
  small.readToDescribe();
  small.extendTo(1, 1);
  small.put(0, 0, 'x', 0x07);
  Screen screen;
  std::string problem;
  ASSERT_TRUE(small.finish(&screen, &problem));
  EXPECT_EQ(screen.tooLargeRows, 0U);
  EXPECT_EQ(cellAt(screen, 0, 0), "78/07");
}

TEST(PictureTest, AClearMakesAPictureTooLargeBlankAgain) {
  Picture picture(std::nullopt, false);
  picture.extendTo(80, 0);
  // One cell is enough: row 50000 means 50001 rows, and 80 times that is over the limit.
  picture.put(0, 50000, 'x', 0x07);
  ASSERT_TRUE(picture.tooLarge());
  picture.clear();
  EXPECT_FALSE(picture.tooLarge());
  picture.put(1, 1, 'y', 0x1E);
  Screen screen;
  std::string problem;
  ASSERT_TRUE(picture.finish(&screen, &problem)) << problem;
  // The width of 80 outlives the clear but the height does not: it starts again from nothing, and
  // the put in row 1 makes it 2.
  EXPECT_EQ(screen.size, (ScreenSize{80, 2}));
  EXPECT_EQ(cellAt(screen, 0, 0), "20/07");
  EXPECT_EQ(cellAt(screen, 1, 1), "79/1E");
}

TEST(PictureTest, RefusesAWindowWhollyOutsideThePicture) {
  const struct {
    const char* name;
    // A CellPosition serves as a size here: its column is the width and its row the height.
    CellPosition size;
    CellPosition at;
    std::uint64_t guessedWidth;  // 0: known
    const char* problem;
  } cases[] = {
      {"the last cell", {40, 25}, {39, 24}, 0, ""},
      {"right of it", {40, 25}, {40, 0}, 0,
       "--at 40,0 lies outside the picture, which is 40 x 25 cells"},
      {"below it", {40, 25}, {0, 25}, 0,
       "--at 0,25 lies outside the picture, which is 40 x 25 cells"},
      {"far away", {40, 25}, {1000, 1000}, 0,
       "--at 1000,1000 lies outside the picture, which is 40 x 25 cells"},
      {"nothing drawn yet: a row tall", {80, 0}, {0, 0}, 0, ""},
      {"a guessed width", {80, 1}, {100, 0}, 80,
       "--at 100,0 lies outside the picture, which is 80 x 1 cells; its width of 80 columns is a "
       "guess, as the file does not give it: say the real one with --columns N"},
  };
  for (const auto& c : cases) {
    Picture picture(window(c.at.column, c.at.row), false);
    picture.extendTo(c.size.column, c.size.row);
    // The guess changes no cell and no limit, only the wording: the message gains advice on how to
    // state the real width.
    if (c.guessedWidth != 0) {
      picture.markWidthGuessed(c.guessedWidth);
    }
    Screen screen;
    std::string problem;
    const bool finished = picture.finish(&screen, &problem);
    EXPECT_EQ(finished, problem.empty()) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
}

TEST(PictureTest, ClearingForgetsWhatWasDrawn) {
  // Run both for a whole picture and through a window, where the cell at 50,30 lies outside the 40
  // x 25 kept.
  for (const std::optional<Window>& chosen : {std::optional<Window>(), window(0, 0)}) {
    Picture picture(chosen, false);
    picture.extendTo(80, 0);
    picture.put(50, 30, 'x', 0x07);
    picture.put(0, 0, 'y', 0x07);
    picture.clear();
    picture.put(1, 0, 'z', 0x1E);
    Screen screen;
    std::string problem;
    EXPECT_TRUE(picture.finish(&screen, &problem)) << problem;
    EXPECT_EQ(cellAt(screen, 0, 0), "20/07");
    EXPECT_EQ(cellAt(screen, 1, 0), "7A/1E");
    // Only a whole picture shows its height in the screen's size: 31 rows before the clear, 1
    // after it. A window's size is fixed by the window.
    if (!chosen) {
      EXPECT_EQ(screen.size, (ScreenSize{80, 1}));
    }
  }
}

}  // namespace
