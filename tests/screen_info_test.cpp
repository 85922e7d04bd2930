#include "convert/screen_info.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The value of the line "name: value" in `info`, or "(none)".
std::string line(const std::string& info, const std::string& name) {
  const std::size_t start = info.find(name + ": ");
  if (start == std::string::npos || (start != 0 && info[start - 1] != '\n')) {
    return "(none)";
  }
  const std::size_t value = start + name.size() + 2;
  return info.substr(value, info.find('\n', value) - value);
}

Screen blank(ScreenSize size) { return Screen::blank(size); }

TEST(ScreenInfoTest, NamesTheSmallestTextScreenThatHoldsThePicture) {
  const struct {
    ScreenSize picture;
    const char* screen;
  } cases[] = {
      {{40, 25}, "40 x 25"},
      {{41, 25}, "80 x 25"},
      {{40, 26}, "80 x 43"},
      {{60, 43}, "80 x 43"},
      {{80, 44}, "80 x 50"},
      {{80, 50}, "80 x 50"},
      {{81, 1}, "none holds it (40 x 25, 80 x 25, 80 x 43 or 80 x 50)"},
      {{1, 51}, "none holds it (40 x 25, 80 x 25, 80 x 43 or 80 x 50)"},
  };
  for (const auto& c : cases) {
    const std::string info = describeScreen(Format::kBin, blank(c.picture), {});
    EXPECT_EQ(line(info, "text screen"), c.screen) << c.picture.columns << " x " << c.picture.rows;
  }
}

TEST(ScreenInfoTest, TellsTheListingOfTheTextScreen) {
  ConversionOptions options;
  options.firstLineNumber = 9000;
  const std::string info = describeScreen(Format::kAnsi, blank({41, 25}), options);
  // 80 x 25: 2000 bytes a plane, 250 DATA lines of eight bytes each, and the two remarks.
  EXPECT_EQ(line(info, "listing lines"), "502, from 9000 to 14010");
  // A DATA line "NNNN data XX,XX,XX,XX,XX,XX,XX,XX" and CR LF takes 35 bytes with a four-digit
  // number (9010 to 9990: 99 lines), 36 with five (401 lines); the remarks "9000 ' chars" and
  // "11510 ' attr" take 14 bytes each.
  EXPECT_EQ(line(info, "listing bytes"), std::to_string(14 + 14 + 99 * 35 + 401 * 36));
  // A picture that no text screen holds: the listing of a window of it, of the text screen as
  // wide as it, or of 80 x 25 for a wider one; the packed listing's length depends on the
  // cells the window would take.
  const struct {
    ScreenSize picture;
    const char* window;
    const char* lines;
  } windows[] = {
      {{81, 25},
       "a text screen of it, --size 80x25 --at COLUMN,ROW, whose listing follows",
       "502, from 9000 to 14010"},
      {{40, 26}, "(none)", "502, from 9000 to 14010"},  // held by 80 x 43: no window
      {{40, 51},
       "a text screen of it, --size 40x25 --at COLUMN,ROW, whose listing follows",
       "252, from 9000 to 11510"},
  };
  for (const auto& w : windows) {
    const std::string none = describeScreen(Format::kAnsi, blank(w.picture), options);
    EXPECT_EQ(line(none, "window"), w.window) << w.picture.columns << " x " << w.picture.rows;
    if (w.window != std::string("(none)")) {
      EXPECT_EQ(line(none, "listing lines"), w.lines) << w.picture.columns;
      EXPECT_EQ(line(none, "packed listing memory"), "(none)") << w.picture.columns;
    }
  }
}

TEST(ScreenInfoTest, SaysWhetherAListingIsHexOrPacked) {
  Screen packed = blank({40, 25});
  packed.packedListing = true;
  EXPECT_EQ(line(describeScreen(Format::kListing, packed, {}), "format"), "listing (packed)");
  EXPECT_EQ(line(describeScreen(Format::kListing, blank({40, 25}), {}), "format"),
            "listing (hex)");
  EXPECT_EQ(line(describeScreen(Format::kBin, blank({40, 25}), {}), "format"), "bin");
}

TEST(ScreenInfoTest, GivesBothMemoriesFromAnyFirstLine) {
  // The blank 40 x 25 screen. Hex: 250 DATA lines of 30 bytes, the remarks "' chars" (14) and
  // "' attr" (13). Packed: the remark (28) and a DATA line of 9 bytes for each plane's string:
  // the size (2), then each plane of one byte as an empty table (1), its first cell as a
  // byte (3) and 999 repeats in ten tokens (20): 26 symbols, then 24.
  // From 64000 the hex listing would pass 65529, from 65529 the packed one too.
  for (const int first : {0, 30000, 64000, 65529}) {
    ConversionOptions options;
    options.firstLineNumber = first;
    const std::string info = describeScreen(Format::kBin, blank({40, 25}), options);
    EXPECT_EQ(line(info, "listing memory"), "7527 bytes once merged") << first;
    EXPECT_EQ(line(info, "packed listing memory"), "96 bytes once merged, in 3 lines") << first;
  }
}

TEST(ScreenInfoTest, SaysHowTheWidthWasKnown) {
  ConversionOptions columns;
  columns.columns = 40;
  Screen guessed = blank({80, 30});
  guessed.guessedWidth = 80;
  const struct {
    Format format;
    const ConversionOptions& options;
    const Screen& screen;
    const char* width;
  } cases[] = {
      {Format::kBin, columns, blank({40, 25}), "as --columns gives it"},
      {Format::kAnsi, columns, blank({40, 25}), "as --columns gives it"},
      {Format::kBsave, columns, blank({40, 25}), "as --columns gives it"},
      {Format::kXbin, columns, blank({80, 25}), "as the file gives it"},
      {Format::kValues, columns, blank({80, 25}), "as the file gives it"},
      {Format::kListing, columns, blank({80, 25}), "as the file gives it"},
      {Format::kBin, {}, blank({80, 25}), "as the file gives it"},
      {Format::kAnsi, {}, guessed, "a guess: the file does not give it (--columns says it)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(line(describeScreen(c.format, c.screen, c.options), "width"), c.width)
        << nameOf(c.format);
  }
}

TEST(ScreenInfoTest, GivesTheSauceWordsInUtf8) {
  Screen screen = blank({40, 25});
  screen.sauce.title = "\xb0\xb1\xb2 Title \xb2\xb1\xb0";
  screen.sauce.author = "Matt\xfd";
  screen.sauce.group = "\x1b[2Jgroup";
  screen.sauce.date = "19961231";
  screen.sauce.comments = {"caf\x82", "\xadol\xe9!"};
  const std::string info = describeScreen(Format::kAnsi, screen, {});
  EXPECT_EQ(line(info, "title"), "░▒▓ Title ▓▒░");
  EXPECT_EQ(line(info, "author"), "Matt²");
  EXPECT_EQ(line(info, "group"), "←[2Jgroup");
  EXPECT_EQ(line(info, "date"), "19961231");
  EXPECT_NE(info.find("\ncomment: café\ncomment: ¡olΘ!\n"), std::string::npos) << info;
}

TEST(ScreenInfoTest, EndsEachLineInLineFeedAlone) {
  const std::string info = describeScreen(Format::kXbin, blank({40, 25}), {});
  EXPECT_EQ(info.find('\r'), std::string::npos);
  EXPECT_EQ(info.substr(0, 34), "format: xbin\nsize: 40 x 25 cells\nw");
  EXPECT_EQ(info.back(), '\n');
}

}  // namespace
