#include "formats/picture.hpp"

#include <gtest/gtest.h>

#include "picture_input.hpp"

namespace {

std::optional<CellPosition> at(std::uint64_t column, std::uint64_t row) {
  return CellPosition{column, row};
}

TEST(PictureTest, KeepsTheChosenWindowAndBlanksWhatLiesBeyondThePicture) {
  Picture picture(at(40, 1), false);
  picture.extendTo(80, 2);
  picture.put(39, 1, 'a', 0x1F);  // left of the window
  picture.put(40, 1, 'b', 0x2E);  // its top-left cell
  picture.put(79, 1, 'c', 0x4F);  // its top-right cell
  picture.put(40, 0, 'd', 0x4F);  // above it
  Screen screen;
  std::string problem;
  EXPECT_TRUE(picture.finish(&screen, &problem)) << problem;
  EXPECT_EQ(cellAt(screen, 0, 0), "62/2E");
  EXPECT_EQ(cellAt(screen, 39, 0), "63/4F");
  EXPECT_EQ(cellAt(screen, 1, 0), "20/07");   // in the picture, never drawn
  EXPECT_EQ(cellAt(screen, 0, 24), "20/07");  // below the picture
}

TEST(PictureTest, RefusesToCutAwayWhatIsVisibleUnlessAWindowIsChosen) {
  const std::string tooLarge =
      "the picture is 80 x 30 cells, larger than the 40 x 25 screen; choose the part to take "
      "with --at COLUMN,ROW";
  const struct {
    const char* name;
    std::uint8_t character;
    std::uint8_t attribute;
    bool ice;
    bool refused;
  } cases[] = {
      {"a letter", 'x', 0x07, false, true},
      {"a space on blue", ' ', 0x17, false, true},
      {"a space on black", ' ', 0x07, false, false},
      {"NUL and 255 on black", 0xFF, 0x0F, false, false},
      {"a blinking space on black", ' ', 0x87, false, false},
      {"a space on bright black (iCE)", ' ', 0x87, true, true},
  };
  for (const auto& c : cases) {
    Picture picture(std::nullopt, c.ice);
    picture.extendTo(80, 30);
    picture.put(0, 0, 'k', 0x07);
    picture.put(79, 29, c.character, c.attribute);
    Screen screen;
    std::string problem;
    EXPECT_EQ(picture.finish(&screen, &problem), !c.refused) << c.name;
    EXPECT_EQ(problem, c.refused ? tooLarge : "") << c.name;

    Picture chosen(at(0, 0), c.ice);
    chosen.extendTo(80, 30);
    chosen.put(79, 29, c.character, c.attribute);
    EXPECT_TRUE(chosen.finish(&screen, &problem)) << c.name << " with --at";
  }
}

TEST(PictureTest, RefusesAWindowWhollyOutsideThePicture) {
  const struct {
    const char* name;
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
    Picture picture(c.at, false);
    picture.extendTo(c.size.column, c.size.row);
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
  Picture picture(std::nullopt, false);
  picture.put(50, 30, 'x', 0x07);
  picture.put(0, 0, 'y', 0x07);
  picture.clear();
  picture.put(1, 0, 'z', 0x1E);
  Screen screen;
  std::string problem;
  EXPECT_TRUE(picture.finish(&screen, &problem)) << problem;
  EXPECT_EQ(cellAt(screen, 0, 0), "20/07");
  EXPECT_EQ(cellAt(screen, 1, 0), "7A/1E");
}

}  // namespace
