#include "formats/packed_coding.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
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

CellPlanes planesOf(const Screen& screen) {
  return {screen.size, {screen.cells.data(), 2}, {screen.cells.data() + 1, 2}};
}

std::string allSymbols(const Screen& screen) {
  std::string all;
  for (const std::string& string : encodePacked(planesOf(screen))) {
    EXPECT_LE(string.size(), kMostSymbolsPerString);
    all += string;
  }
  return all;
}

Screen decoded(const Screen& screen) {
  PackedDecoder decoder;
  for (const std::string& string : encodePacked(planesOf(screen))) {
    std::string problem;
    EXPECT_TRUE(decoder.take(string, &problem)) << problem;
  }
  EXPECT_TRUE(decoder.whole());
  return decoder.screen();
}

// A blank 40 x 25 plane of one byte: a table of one entry ("00" then the byte), the first cell
// as entry 0 ('#'), and 999 cells repeated: 67 tokens of at most 15.
constexpr std::size_t kBlankPlaneSymbols = 2 + 2 + 1 + 67;

struct Shape {
  const char* name;
  ScreenSize size;
  std::function<void(Screen&)> draw;  // on a blank screen: characters 20, attributes 07
  std::string start;                  // the coding's first symbols
  std::size_t symbols;                // the shortest coding's length, worked from the rules
};

TEST(PackedCodingTest, CodesEachShapeInItsFewestSymbols) {
  const Shape shapes[] = {
      // 'K' = 35 + 40 columns, '<' = 35 + 25 rows.
      {"all blank", {40, 25}, [](Screen&) {}, "K<0020#", 2 + 2 * kBlankPlaneSymbols},
      // 'A' in three cells: the table lists the blank first, being used more.
      {"the most used value first", {40, 25},
       [](Screen& s) {
         for (const std::size_t cell : {std::size_t{5}, std::size_t{6}, std::size_t{900}}) {
           s.cells[2 * cell] = 'A';
         }
       },
       // blank, 4 more by a repeat ('e' = 35 + 63 + 3), then A as entry 1 ('$')
       "K<012041#e$", 0},
      // Every row the same 40 different bytes: the first row's literals, then the 960 cells
      // below as copies of at most 14 (69 tokens).
      {"copies from the row above", {40, 25},
       [](Screen& s) {
         for (std::size_t cell = 0; cell < 1000; ++cell) {
           s.cells[2 * cell] = static_cast<std::uint8_t>(cell % 40);
         }
       },
       "K<27000102", 2 + (2 + 2 * 40 + 40 + 69) + kBlankPlaneSymbols},
      // The table at its largest: cell i holds i mod 256, so 0-231 are used four times and
      // 232-255 three times, listed in that order. The 240 cells of bytes 0-59 take one symbol,
      // the other 760 two; no cell repeats the one before or the one above.
      {"a table of all 256 byte values", {40, 25},
       [](Screen& s) {
         for (std::size_t cell = 0; cell < 1000; ++cell) {
           s.cells[2 * cell] = static_cast<std::uint8_t>(cell % 256);
         }
       },
       "K<FF000102", 2 + (2 + 512 + 240 + 2 * 760) + kBlankPlaneSymbols},
      // A repeat runs on across a row's end: 'X' from cell 38 to 42 is one entry and a repeat
      // of four ('e' = 35 + 63 + 3).
      {"a repeat across a row's end", {40, 25},
       [](Screen& s) {
         for (std::size_t cell = 38; cell <= 42; ++cell) {
           s.cells[2 * cell] = 'X';
         }
       },
       "K<012058#", 0},
  };
  for (const Shape& shape : shapes) {
    Screen screen = Screen::blank(shape.size);
    shape.draw(screen);
    const std::string all = allSymbols(screen);
    EXPECT_EQ(all.substr(0, shape.start.size()), shape.start) << shape.name;
    if (shape.symbols != 0) {
      EXPECT_EQ(all.size(), shape.symbols) << shape.name;
    }
    EXPECT_EQ(decoded(screen).cells, screen.cells) << shape.name;
  }
}

TEST(PackedCodingTest, NamesTheEntriesPastTheOneSymbolOnesWithTwo) {
  // Byte b in cell b, the table in value order: entry 60 is '_' (35 + 60) then '#' (0); entry
  // 255 is 'a' (35 + 62) then '.' (255 - 60 - 2 * 92 = 11).
  Screen screen = Screen::blank({80, 25});
  for (std::size_t cell = 0; cell < 2000; ++cell) {
    screen.cells[2 * cell] = static_cast<std::uint8_t>(cell % 256);
  }
  const std::string all = allSymbols(screen);
  const std::size_t cells = 2 + 2 + 512;  // where the plane's cells start
  EXPECT_EQ(all.substr(cells, 3), "#$%");
  EXPECT_EQ(all.substr(cells + 59, 3), "^_#");
  EXPECT_EQ(all.substr(cells + 60 + 2 * 195, 2), "a.");
}

TEST(PackedCodingTest, EveryCharacterAndAttributeByteComesBack) {
  for (const ScreenSize size : kTextScreens) {
    Screen screen = Screen::blank(size);
    for (std::size_t cell = 0; cell < cellsOf(size); ++cell) {
      screen.cells[2 * cell] = static_cast<std::uint8_t>(cell % 256);
      screen.cells[2 * cell + 1] = static_cast<std::uint8_t>(cell / 7 % 256);
    }
    EXPECT_EQ(decoded(screen).cells, screen.cells) << size.columns << " x " << size.rows;
  }
}

TEST(PackedCodingTest, RefusesWhatIsNoCoding) {
  const std::string blank = "K<0020#" + repeat("p", 66) + "j";  // 1 + 66 * 15 + 9 cells
  const struct {
    std::string symbols;
    const char* problem;
  } cases[] = {
      {"K<!", "'!' at 3 is not a symbol of the coding ('#' to '~')"},
      {"K", "the screen's size is cut short"},
      {"K=", "the size 40 x 26 is not a text screen's (40 x 25, 80 x 25, 80 x 43 or 80 x 50)"},
      {"K<0", "the token at 3 runs past the string's end"},
      {"K<0G", "\"0G\" at 3 is not a table's byte in hex"},
      {"K<012020", "the byte 20 at 7 is in the table twice"},
      {"K<0020$", "the token at 7 names entry 1 of a table of 1"},
      {"K<0020_#", "the token at 7 names entry 60 of a table of 1"},
      {"K<0020a", "the token at 7 runs past the string's end"},
      {"K<0020b", "the token at 7 repeats the cell before the plane's first"},
      {"K<0020#q", "the token at 8 copies the row above the plane's first"},
      {"K<0020#" + repeat("p", 67), "the token at 74 runs past its plane's end"},
      {blank + "0007#" + repeat("p", 66) + "j#", "symbols follow at 147 after the screen is whole"},
  };
  for (const auto& test : cases) {
    PackedDecoder decoder;
    std::string problem;
    EXPECT_FALSE(decoder.take(test.symbols, &problem)) << test.symbols;
    EXPECT_EQ(problem, test.problem);
  }
}

}  // namespace
