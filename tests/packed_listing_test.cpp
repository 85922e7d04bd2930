#include "formats/listing/packed_listing.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "formats/listing/listing_format.hpp"
#include "text_stream.hpp"

namespace {

// The blank 40 x 25 screen's coding, worked out by hand from the coding's rules: each plane
// starts a string, as an empty table ('#'), its first cell as one byte ('T' and its hex), then
// 999 repeats. Nine long repeats of 108 ('m~') leave 27, one more token of two symbols or two
// of one: 20 symbols at least. The writer takes the first token as short as that allows, 11
// ('g'), then 16 ('l') to leave the nine long ones.
std::string blankString(const char* byte) {
  std::string symbols = std::string("#T") + byte + "gl";
  for (int repeat = 0; repeat < 9; ++repeat) {
    symbols += "m~";
  }
  return symbols;
}
const std::string kBlankCharacters = "K<" + blankString("20");  // with the size, 'K' 40 '<' 25
const std::string kBlankAttributes = blankString("07");
const std::string kBlankData =
    "DATA \"" + kBlankCharacters + "\"\n120 DATA \"" + kBlankAttributes + "\"\n";
// A blank 80 x 25 screen ('s' 80 '<' 25), coded by hand: each plane's first cell as a byte,
// then 1999 repeats, 18 long ones of 108 ('m~') and one of 55 ('m' and 55 - 17, 'I').
std::string blank80By25(const char* byte) {
  std::string symbols = std::string("#T") + byte;
  for (int repeat = 0; repeat < 18; ++repeat) {
    symbols += "m~";
  }
  return symbols + "mI";
}
const std::string kBlank80By25Data = "DATA \"s<" + blank80By25("20") + "\"\n120 DATA \"" +
                                     blank80By25("07") + "\"\n";

Screen randomScreen(ScreenSize size, unsigned seed) {
  Screen screen = Screen::blank(size);
  std::mt19937 random(seed);
  for (std::uint8_t& byte : screen.cells) {
    byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0x20);
  }
  return screen;
}

TEST(PackedListingTest, WritesTheRemarkThenOneDataStringALine) {
  std::string bytes;
  std::string problem;
  ASSERT_TRUE(writePackedListing(Screen::blank({40, 25}), 1000, &bytes, &problem)) << problem;
  EXPECT_EQ(bytes, "1000 REM packed screen 40 x 25\r\n1010 DATA \"" + kBlankCharacters +
                       "\"\r\n1020 DATA \"" + kBlankAttributes + "\"\r\n");
}

TEST(PackedListingTest, EveryScreenComesBackInShortPrintableLines) {
  for (const ScreenSize size : kTextScreens) {
    for (const int first : {0, 30000, 60000}) {
      const Screen screen = randomScreen(size, size.rows + static_cast<unsigned>(first));
      std::string bytes;
      std::string problem;
      ASSERT_TRUE(writePackedListing(screen, first, &bytes, &problem)) << problem;
      for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 255U);
        const std::string line = bytes.substr(start, end - start);
        const std::size_t quote = line.find('"');
        for (std::size_t at = 0; at < line.size(); ++at) {
          EXPECT_TRUE(line[at] >= ' ' && line[at] <= '~') << line;
          EXPECT_TRUE(line[at] != '"' || at == quote || at + 1 == line.size()) << line;
        }
        start = end + 2;
      }
      // Read back as any listing is, at its own first line.
      Screen read;
      problem = readFromText(bytes, [&](std::FILE* input) {
        std::string error;
        readListing(input, first, &read, &error);
        return error;
      });
      ASSERT_EQ(problem, "");
      EXPECT_EQ(read.size, size);
      EXPECT_EQ(read.cells, screen.cells);
    }
  }
}

TEST(PackedListingTest, RefusesAFirstLinePastBasicsLast) {
  std::string bytes;
  std::string problem;
  EXPECT_FALSE(writePackedListing(Screen::blank({40, 25}), 65529, &bytes, &problem));
  EXPECT_EQ(problem,
            "the packed listing of the 40 x 25 screen from line 65529 would end at line "
            "65549, past 65529, BASIC's largest line number");
}

// A line's text, `line` less its line feed, with blanks added to make it `size` characters.
std::string paddedTo(std::size_t size, const std::string& line) {
  std::string text = line.substr(0, line.size() - 1);
  return " " + text + std::string(size - 1 - text.size(), ' ');
}

TEST(PackedListingTest, RefusesADamagedListingNamingTheLine) {
  const std::string data = kBlankData;  // lines 110 and 120
  const std::string first = "DATA \"" + kBlankCharacters + "\"\n";
  const std::string second = "120 DATA \"" + kBlankAttributes + "\"\n";
  // The listing with `text` after line 110's string.
  const auto after = [&](const std::string& text) {
    return "100 REM packed screen 40 x 25\n110 DATA \"" + kBlankCharacters + "\"" + text + "\n" +
           second;
  };
  const struct {
    std::string program;
    const char* problem;
  } cases[] = {
      {"10 PRINT\n100 REM packed screen 40 x 25\n110 " + data + "130 DATA 1\n", ""},
      {"100 REM packed screen 40 x 25\n", "line 110: DATA line missing"},
      {"100 REM packed screen 40 x 25\n105 PRINT\n110 " + data,
       "line 105: not part of the packed listing"},
      {"100 REM packed screen 40 x 25\n110 " + first + "130 DATA \"" + kBlankAttributes + "\"\n",
       "line 120: DATA line missing"},
      {"100 REM packed screen 40 x 25\n110 " + first, "line 120: DATA line missing"},
      {"100 REM packed screen 80 x 25\n110 " + data,
       "line 100: the remark's size is not the one its DATA gives: 40 x 25"},
      {"100 REM packed screen 40 x 25\n110 DATA K<~20\n",
       "line 110: not DATA and one quoted string"},
      {"100 REM packed screen 40 x 25\n110 DATA \"K<!\"\n",
       "line 110: '!' at 3 is not a symbol of the coding ('#' to '~')"},
      // BASIC would keep the last copy of a line; which was meant is not guessed.
      {"100 REM packed screen 40 x 25\n110 " + first + "110 DATA \"" + kBlankAttributes + "\"\n",
       "line 110: DATA line given twice"},
      {"100 REM packed screen 40 x 25\n110 " + data + "110 " + data,
       "line 110: DATA line given twice"},
      {"100 REM packed screen 40 x 25\n110 " + data + "110 " + first,
       "line 110: DATA line given twice"},
      // Past the listing's last line the lines are the program's, given twice or not.
      {"100 REM packed screen 40 x 25\n110 " + data + "130 PRINT\n130 PRINT\n", ""},
      // The remark, given twice, is still a remark.
      {"100 REM packed screen 40 x 25\n110 " + data + "100 REM packed screen 40 x 25\n", ""},
      // A BASIC line holds 255 characters, its number and the blanks before it counted: line
      // 110's 37 characters and 250 blanks are 287.
      {after(std::string(250, ' ')), "line 110: 287 characters, more than a BASIC line's 255"},
      {"100 REM packed screen 40 x 25\n110" + paddedTo(252, first) + "\n" + second, ""},
      {"100 REM packed screen 40 x 25\n110" + paddedTo(253, first) + "\n" + second,
       "line 110: 256 characters, more than a BASIC line's 255"},
      {"100 REM packed screen 40 x 25\n 110" + paddedTo(252, first) + "\n" + second,
       "line 110: 256 characters, more than a BASIC line's 255"},
      {"100" + std::string(227, ' ') + "REM packed screen 40 x 25\n110 " + data, ""},
      {"100" + std::string(228, ' ') + "REM packed screen 40 x 25\n110 " + data,
       "line 100: 256 characters, more than a BASIC line's 255"},
      // Whichever copy of the remark is too long, MERGE stops there.
      {"100 REM" + std::string(250, 'x') + "\n100 REM packed screen 40 x 25\n110 " + data,
       "line 100: 257 characters, more than a BASIC line's 255"},
      {"100 REM packed screen 40 x 25\n110 " + data + "105 PRINT\n",
       "line 105: not part of the packed listing"},
      {"100 REM packed screen 40 x 25\n110 data \"" + kBlankCharacters + "\"  \n" + second, ""},
      // Nothing may follow the string but a remark after a colon.
      {after(",\"X\""), "line 110: \",\"X\"\" follows the string; only a remark may"},
      {after(" :PRINT"), "line 110: \":PRINT\" follows the string; only a remark may"},
      {after(" REM mine"), "line 110: \"REM mine\" follows the string; only a remark may"},
      {after(" \x01\x7f"), "line 110: \"??\" follows the string; only a remark may"},
      {after(" : rem mine"), ""},
      {after(":' mine"), ""},
      {after(":" + std::string(80, 'x')),
       "line 110: \":xxxxxxxxxxxxxxxxxxx...\" follows the string; only a remark may"},
      // Twenty characters are shown whole; '~' is printable.
      {after(":~" + std::string(18, 'x')),
       "line 110: \":~xxxxxxxxxxxxxxxxxx\" follows the string; only a remark may"},
      // A hand edit that leaves no coding is refused, naming the line: a first repeat of 12
      // ('h') makes the plane's last token, at 25, run one cell past its end; the character
      // plane ends line 110, so what follows on it is refused; a long repeat cut before its
      // count.
      {"100 REM packed screen 40 x 25\n110 DATA \"K<#T20hl" + kBlankCharacters.substr(8) +
           "\"\n" + second,
       "line 110: the token at 25 runs past its plane's end"},
      {"100 REM packed screen 40 x 25\n110 DATA \"" + kBlankCharacters + "#\"\n" + second,
       "line 110: the token at 27 follows its plane's last cell, which ends a string"},
      {"100 REM packed screen 40 x 25\n110 DATA \"" +
           kBlankCharacters.substr(0, kBlankCharacters.size() - 1) + "\"\n" + second,
       "line 110: the token at 25 runs past the string's end"},
      // The remark's size must be the coding's, rows as well as columns.
      {"100 REM packed screen 80 x 25\n110 " + kBlank80By25Data, ""},
      {"100 REM packed screen 80 x 50\n110 " + kBlank80By25Data,
       "line 100: the remark's size is not the one its DATA gives: 80 x 25"},
      {"100 rem PACKED Screen 80 X 43\n110 " + kBlank80By25Data,
       "line 100: the remark's size is not the one its DATA gives: 80 x 25"},
      // A remark an editor changed, or a cruncher dropped, leaves the coding to give the size.
      {"100 REM PACKED SCREEN 40 X 25\n110 " + data, ""},
      {"100 ' packed screen 40 x 25\n110 " + data, ""},
      {"100 REM title\n110 " + data, ""},
      {"110 " + data, ""},
      {"110 " + kBlank80By25Data, ""},
      {"100 PRINT\n110 " + data, "line 100: not a remark"},
      {"100 DATA \"K<\"\n110 " + data, "line 100: not a remark"},
  };
  for (const auto& test : cases) {
    Screen screen;
    std::string problem;
    EXPECT_EQ(readPackedListing(test.program, 100, &screen, &problem), *test.problem == '\0');
    EXPECT_EQ(problem, test.problem) << test.program;
  }
}

TEST(PackedListingTest, TellsThePackedRemarkAsItIsWrittenInAnyLetterCase) {
  const struct {
    const char* text;  // what follows the first line's number
    ScreenSize size;   // {0, 0}: not the packed remark
  } cases[] = {
      {" REM packed screen 40 x 25", {40, 25}},
      {" REM packed screen 80 x 50", {80, 50}},
      // REM is a keyword, which BASIC takes in any letter case; the blanks before it are the
      // line's.
      {" rem packed screen 80 x 25", {80, 25}},
      {"\tReM packed screen 80 x 43", {80, 43}},
      {"REM packed screen 40 x 25", {40, 25}},
      // Its letters in any case, as an editor may change them.
      {" REM PACKED SCREEN 40 X 25", {40, 25}},
      {" REM Packed screen 80 X 50", {80, 50}},
      // Else the remark's text is only the one written.
      {" ' packed screen 40 x 25", {}},
      {" ' my packed screen", {}},
      {" REM my packed screen 40 x 25", {}},
      {" REM packed screen", {}},
      {" REM packed screen 40 x 50", {}},
      {" REM packed screen 40 x 25 ", {}},
      {" REM packed screen 40 x 25: PRINT", {}},
      {" REM  packed screen 40 x 25", {}},
      {" REMpacked screen 40 x 25", {}},
      {" REN packed screen 40 x 25", {}},
      {" PRINT \"packed screen 40 x 25\"", {}},
      {"", {}},
  };
  for (const auto& test : cases) {
    ScreenSize size;
    EXPECT_EQ(isPackedRemark(test.text, &size), test.size.columns != 0) << test.text;
    if (test.size.columns != 0) {
      EXPECT_EQ(size, test.size) << test.text;
    }
  }
}

}  // namespace
