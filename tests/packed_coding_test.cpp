#include "formats/packed_coding.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int at = 0; at < times; ++at) {
    out += piece;
  }
  return out;
}

// A blank 40 x 25 screen's attribute plane: 1000 bytes 07 are 21 runs of 47 ('~' = 35 + 91,
// 91 - 44 = 47) and one of 13 ('\' = 35 + 57, 57 - 44 = 13).
const std::string kBlankAttributes = repeat("~07", 21) + "\\07";

struct EncodeCase {
  const char* name;
  std::vector<std::pair<std::size_t, std::uint8_t>> characters;  // cell, character byte
  std::string symbols;
};

TEST(PackedCodingTest, CodesEachPlaneAsRunsAndLiterals) {
  const EncodeCase cases[] = {
      // 'K' = 35 + 40 columns, '<' = 35 + 25 rows.
      {"all blank", {}, "K<" + repeat("~20", 21) + "\\20" + kBlankAttributes},
      // Three literal bytes ('%' = 35 + 2), then 997 blanks: 21 runs of 47 and one of 10.
      {"literals", {{0, 'A'}, {1, 'B'}, {2, 'C'}},
       "K<%414243" + repeat("~20", 21) + "Y20" + kBlankAttributes},
      // A run of two across the end of the first row ('Q' = 35 + 46), 39 blanks before it
      // ('v' = 35 + 83) and 959 after it.
      {"a run across a row's end", {{39, 0xDB}, {40, 0xDB}},
       "K<v20QDB" + repeat("~20", 20) + "b20" + kBlankAttributes},
  };
  for (const EncodeCase& test : cases) {
    Screen screen = Screen::blank({40, 25});
    for (const auto& [cell, byte] : test.characters) {
      screen.cells[2 * cell] = byte;
    }
    const CellPlanes planes{screen.size, {screen.cells.data(), 2}, {screen.cells.data() + 1, 2}};
    const std::vector<std::string> strings = encodePacked(planes);
    ASSERT_EQ(strings.size(), 1U) << test.name;
    EXPECT_EQ(strings[0], test.symbols) << test.name;
  }
}

TEST(PackedCodingTest, LiteralsStopAtFortySixBytes) {
  // 80 x 25 cells of no runs: 2000 = 43 literals of 46 bytes ('P' = 35 + 45) and one of 22.
  Screen screen = Screen::blank({80, 25});
  for (std::size_t cell = 0; cell < 2000; ++cell) {
    screen.cells[2 * cell] = static_cast<std::uint8_t>(cell % 2);
  }
  const CellPlanes planes{screen.size, {screen.cells.data(), 2}, {screen.cells.data() + 1, 2}};
  std::string all;
  for (const std::string& string : encodePacked(planes)) {
    EXPECT_LE(string.size(), kMostSymbolsPerString);
    all += string;
  }
  const std::string literal = "P" + repeat("0001", 23);
  EXPECT_EQ(all.substr(0, 2 + literal.size()), "s<" + literal);
  EXPECT_EQ(all.substr(2 + 43 * literal.size(), 45), "8" + repeat("0001", 11));
}

TEST(PackedCodingTest, EveryCharacterAndAttributeByteComesBack) {
  for (const ScreenSize size : kTextScreens) {
    Screen screen = Screen::blank(size);
    for (std::size_t cell = 0; cell < cellsOf(size); ++cell) {
      screen.cells[2 * cell] = static_cast<std::uint8_t>(cell % 256);
      screen.cells[2 * cell + 1] = static_cast<std::uint8_t>(cell / 7 % 256);
    }
    const CellPlanes planes{size, {screen.cells.data(), 2}, {screen.cells.data() + 1, 2}};
    PackedDecoder decoder;
    for (const std::string& string : encodePacked(planes)) {
      std::string problem;
      ASSERT_TRUE(decoder.take(string, &problem)) << problem;
    }
    ASSERT_TRUE(decoder.whole());
    EXPECT_EQ(decoder.screen().size, size);
    EXPECT_EQ(decoder.screen().cells, screen.cells) << size.columns << " x " << size.rows;
  }
}

TEST(PackedCodingTest, RefusesWhatIsNoCoding) {
  const struct {
    std::string symbols;
    const char* problem;
  } cases[] = {
      {"K<!", "'!' at 3 is not a symbol of the coding ('#' to '~')"},
      {"K", "the screen's size is cut short"},
      {"K=", "the size 40 x 26 is not a text screen's (40 x 25, 80 x 25, 80 x 43 or 80 x 50)"},
      {"K<%4142", "the token at 3 runs past the string's end"},
      {"K<" + repeat("~20", 22), "the token at 66 runs past its plane's end"},
      {"K<$4G20", "\"4G\" at 4 is not a byte in hex"},
      {"K<" + repeat("~20", 21) + "\\20" + kBlankAttributes + "#20",
       "symbols follow at 135 after the screen is whole"},
  };
  for (const auto& test : cases) {
    PackedDecoder decoder;
    std::string problem;
    EXPECT_FALSE(decoder.take(test.symbols, &problem)) << test.symbols;
    EXPECT_EQ(problem, test.problem);
  }
}

}  // namespace
