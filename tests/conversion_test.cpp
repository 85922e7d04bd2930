/*
 * Checks two steps between reading a picture and writing it: fitScreen, which brings a Screen to a
 * size the output format can hold, and leftOut, which words a message about what that format
 * drops. fitScreen works on the Screen in place, and returns false with a reason in its string
 * when it cannot fit it. Values, listing and BSAVE are held to four text screen sizes, while the
 * other formats tested keep a picture as it is. leftOut only reads the Screen, and its message is
 * empty when there is nothing to report.
 */
#include "convert/conversion.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A picture of `size` whose every cell is 'x' on attribute 0x1E.
Screen picture(ScreenSize size) {
  Screen screen;
  screen.size = size;
  // Emptied because push_back appends: the vector must end up with exactly 2 x size.cells() bytes,
  // character before attribute.
  screen.cells.clear();
  for (std::uint64_t cell = 0; cell < size.cells(); ++cell) {
    screen.cells.push_back('x');
    screen.cells.push_back(0x1E);
  }
  return screen;
}

// The screen must hold both sides of the picture: 41 x 25 needs 80 x 25, and 40 x 26 goes to 80 x
// 43, because the only 40-column screen has 25 rows and 80 x 25 is no taller.
TEST(ConversionTest, PutsAPictureOnTheSmallestTextScreenThatHoldsIt) {
  const struct {
    ScreenSize picture;
    ScreenSize screen;
  } cases[] = {
      {{1, 1}, {40, 25}},   {{40, 25}, {40, 25}}, {{41, 25}, {80, 25}}, {{40, 26}, {80, 43}},
      {{80, 25}, {80, 25}}, {{60, 43}, {80, 43}}, {{80, 44}, {80, 50}}, {{80, 50}, {80, 50}},
  };
  for (const auto& c : cases) {
    const std::string name =
        std::to_string(c.picture.columns) + " x " + std::to_string(c.picture.rows);
    for (const Format format : {Format::kValues, Format::kListing, Format::kBsave}) {
      // A fresh picture for each format, since fitScreen changes the one it is given.
      Screen screen = picture(c.picture);
      std::string error;
      ASSERT_TRUE(fitScreen(format, {}, &screen, &error)) << name << ": " << error;
      EXPECT_EQ(screen.size, c.screen) << name;
      // The cells must have grown along with the size before single ones are looked up below.
      ASSERT_EQ(screen.cells.size(), 2 * c.screen.cells()) << name;
      // The picture in the top-left corner, its last cell where it was; blank beyond it.
      const std::uint32_t right = c.picture.columns - 1;
      const std::uint32_t bottom = c.picture.rows - 1;
      // For 41 x 25 on 80 x 25 this is column 40 of row 24. Its cell has to move from index 24 x
      // 41 + 40 = 1024 to 24 x 80 + 40 = 1960, so copying the cells in one run would fail here.
      EXPECT_EQ(screen.character(right, bottom), 'x') << name;
      EXPECT_EQ(screen.attribute(right, bottom), 0x1E) << name;
      EXPECT_EQ(screen.character(0, 0), 'x') << name;
      // Only a picture narrower than its screen has a column beyond it; 40 x 25 fills its screen
      // and leaves none to look up.
      if (c.picture.columns < c.screen.columns) {
        EXPECT_EQ(screen.character(right + 1, bottom), ' ') << name;
        EXPECT_EQ(screen.attribute(right + 1, bottom), 0x07) << name;
      }
      if (c.picture.rows < c.screen.rows) {
        EXPECT_EQ(screen.character(0, bottom + 1), ' ') << name;
      }
    }
  }
}

TEST(ConversionTest, KeepsWhatTravelsWithTheCellsOnTheTextScreen) {
  // 41 columns force a move to 80 x 25, so the other properties have to survive a real change of
  // size.
  Screen screen = picture({41, 25});
  screen.iceColors = true;
  screen.palette = Palette{};
  screen.palette->levels[47] = 63;
  // 256 glyphs of 8 bytes each, 2048 bytes in all.
  screen.font = Font{8, 256, std::vector<std::uint8_t>(256 * 8, 0x55)};
  screen.sauce.title = "Title";
  screen.sauce.comments = {"a comment"};
  // fitScreen changes its argument, so this copy keeps the values to compare with.
  const Screen before = screen;
  std::string error;
  ASSERT_TRUE(fitScreen(Format::kListing, {}, &screen, &error)) << error;
  EXPECT_EQ(screen.size, (ScreenSize{80, 25}));
  EXPECT_TRUE(screen.iceColors);
  EXPECT_EQ(screen.palette, before.palette);
  EXPECT_EQ(screen.font, before.font);
  EXPECT_EQ(screen.sauce, before.sauce);
}

TEST(ConversionTest, LeavesAPictureWholeForFormatsOfAnySize) {
  for (const Format format : {Format::kBin, Format::kXbin, Format::kAnsi, Format::kPng,
                              Format::kTerm}) {
    // No text screen holds 1000 rows, so a format wrongly held to those sizes would fail here or
    // change the picture.
    Screen screen = picture({41, 1000});
    std::string error;
    EXPECT_TRUE(fitScreen(format, {}, &screen, &error)) << nameOf(format);
    EXPECT_EQ(screen.size, (ScreenSize{41, 1000})) << nameOf(format);
  }
}

TEST(ConversionTest, SaysWhyAPictureCannotBeATextScreen) {
  ConversionOptions window;
  // The window is as large as the picture it is used with, so the refusal comes from 70 x 25 being
  // no text screen, not from a lack of cells.
  window.size = ScreenSize{70, 25};
  Screen guessed = picture({80, 51});
  // A guessed width adds the advice to give --columns: 80 columns would fit, but 51 rows do not,
  // and a wrong width also means a wrong number of rows.
  guessed.guessedWidth = 80;
  const struct {
    const char* name;
    Screen screen;
    ConversionOptions options;
    const char* error;
  } cases[] = {
      {"too wide", picture({81, 1}), {},
       "the picture is 81 x 1 cells, larger than any text screen (40 x 25, 80 x 25, 80 x 43 or "
       "80 x 50); choose the screen with --size COLUMNSxROWS and the part to take with --at "
       "COLUMN,ROW"},
      {"too tall, its width a guess", guessed, {},
       "the picture is 80 x 51 cells, larger than any text screen (40 x 25, 80 x 25, 80 x 43 or "
       "80 x 50); its width of 80 columns is a guess, as the file does not give it: say the real "
       "one with --columns N, or choose the screen with --size COLUMNSxROWS and the part to take "
       "with --at COLUMN,ROW"},
      {"a window of no text screen", picture({70, 25}), window,
       "bsave holds a text screen of 40 x 25, 80 x 25, 80 x 43 or 80 x 50 cells, not 70 x 25: "
       "choose one with --size"},
  };
  for (const auto& c : cases) {
    // A copy, as the table's entries are const and fitScreen needs a Screen it can change.
    Screen screen = c.screen;
    std::string error;
    EXPECT_FALSE(fitScreen(Format::kBsave, c.options, &screen, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(ConversionTest, NamesEverythingTheOutputLeavesOut) {
  // The Screens below start from this one and differ in what their names say, so a message can be
  // traced to the property that caused it.
  Screen plain = picture({40, 25});
  Screen ice = plain;
  ice.iceColors = true;
  Screen palette = plain;
  palette.palette = Palette{};
  Screen font = plain;
  font.font = Font{};
  Screen sauced = plain;
  sauced.sauce.author = "Ann";
  Screen commented = plain;
  commented.sauce.comments = {"a comment"};
  // A date does not count as SAUCE words: with nothing else set, the listing's message stays
  // empty. A comment on its own does count.
  Screen dated = plain;
  dated.sauce.date = "19961231";
  Screen everything = ice;
  everything.palette = Palette{};
  everything.font = Font{};
  everything.sauce.title = "Title";
  Screen paletteAndFont = palette;
  paletteAndFont.font = Font{};
  const struct {
    const char* name;
    // Refers to the Screens above, which must outlive the table; this saves copying their cells
    // for every case.
    const Screen& screen;
    Format format;
    // Losses are named in the order iCE colours, palette, font, SAUCE words. A palette or font
    // alone is "it", anything else "them", and the remark on bit 7 appears only when iCE colours
    // are among the losses.
    std::string message;
  } cases[] = {
      {"nothing", plain, Format::kListing, ""},
      {"iCE colours, values", ice, Format::kValues,
       "the iCE colours of the input left out: values cannot hold them (in BASIC, bit 7 blinks)"},
      {"iCE colours, listing", ice, Format::kListing,
       "the iCE colours of the input left out: listing cannot hold them (in BASIC, bit 7 "
       "blinks)"},
      {"iCE colours, BSAVE", ice, Format::kBsave,
       "the iCE colours of the input left out: bsave cannot hold them (in BASIC, bit 7 blinks)"},
      {"iCE colours, BIN", ice, Format::kBin, ""},
      {"iCE colours, ANSI", ice, Format::kAnsi, ""},
      {"iCE colours, XBin", ice, Format::kXbin, ""},
      {"iCE colours, PNG", ice, Format::kPng, ""},
      {"iCE colours, terminal", ice, Format::kTerm, ""},
      {"a palette, listing", palette, Format::kListing,
       "the palette of the input left out: listing cannot hold it"},
      {"a palette, terminal", palette, Format::kTerm,
       "the palette of the input left out: term cannot hold it"},
      {"a font, ANSI", font, Format::kAnsi, "the font of the input left out: ansi cannot hold it"},
      {"a palette and font, BIN", paletteAndFont, Format::kBin,
       "the palette and font of the input left out: bin cannot hold them"},
      {"a palette and font, PNG", paletteAndFont, Format::kPng, ""},
      {"a palette and font, XBin", paletteAndFont, Format::kXbin, ""},
      {"SAUCE words, values", sauced, Format::kValues,
       "the SAUCE words of the input left out: values cannot hold them"},
      {"SAUCE comments, listing", commented, Format::kListing,
       "the SAUCE words of the input left out: listing cannot hold them"},
      {"SAUCE words, BSAVE", sauced, Format::kBsave,
       "the SAUCE words of the input left out: bsave cannot hold them"},
      {"SAUCE words, PNG", sauced, Format::kPng,
       "the SAUCE words of the input left out: png cannot hold them"},
      {"SAUCE words, terminal", sauced, Format::kTerm,
       "the SAUCE words of the input left out: term cannot hold them"},
      {"SAUCE words, BIN", sauced, Format::kBin, ""},
      {"SAUCE words, ANSI", sauced, Format::kAnsi, ""},
      {"SAUCE words, XBin", sauced, Format::kXbin, ""},
      {"a date alone", dated, Format::kListing, ""},
      {"everything, listing", everything, Format::kListing,
       "the iCE colours, palette, font and SAUCE words of the input left out: listing cannot hold "
       "them (in BASIC, bit 7 blinks)"},
      {"everything, PNG", everything, Format::kPng,
       "the SAUCE words of the input left out: png cannot hold them"},
      {"everything, ANSI", everything, Format::kAnsi,
       "the palette and font of the input left out: ansi cannot hold them"},
      {"everything, terminal", everything, Format::kTerm,
       "the palette, font and SAUCE words of the input left out: term cannot hold them"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(leftOut(c.format, c.screen), c.message) << c.name;
  }
}

}  // namespace
