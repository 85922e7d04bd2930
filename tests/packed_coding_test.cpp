#include "formats/listing/packed_coding.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

// The hex of the bytes from `first` to `last`, each two digits.
std::string hexFrom(int first, int last) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int byte = first; byte <= last; ++byte) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

// The symbols of entries `first` to `last`, in order.
std::string entriesFrom(int first, int last) {
  std::string out;
  for (int entry = first; entry <= last; ++entry) {
    out += static_cast<char>(kFirstSymbol + entry);
  }
  return out;
}

CellPlanes planesOf(const Screen& screen) {
  return {screen.size, {screen.cells.data(), 2}, {screen.cells.data() + 1, 2}};
}

// The coding's strings, a blank between two.
std::string codingOf(const Screen& screen) {
  std::string all;
  for (const std::string& string : encodePacked(planesOf(screen))) {
    EXPECT_LE(string.size(), kMostSymbolsPerString);
    all += (all.empty() ? "" : " ") + string;
  }
  return all;
}

Screen decoded(const Screen& screen) {
  PackedDecoder decoder;
  for (const std::string& string : encodePacked(planesOf(screen))) {
    EXPECT_LE(string.size(), kMostSymbolsPerString);
    std::string problem;
    EXPECT_TRUE(decoder.take(string, &problem)) << problem;
  }
  EXPECT_TRUE(decoder.whole());
  return decoder.screen();
}

// A blank 40 x 25 plane of one byte: an empty table ('#'), the first cell as that byte ('T'
// then its hex), then 999 repeats. Nine long repeats of 108 ('m~') leave 27: one more long
// repeat or two short ones, 20 symbols at least. Among codings of as few symbols the writer
// takes the smaller table and, from the plane's start, the earlier kind of token (entry,
// entries, bytes, repeat, copy) and the shorter: here 11 repeats first ('g'), then 16 ('l').
std::string blankPlane(const std::string& hex) { return "#T" + hex + "gl" + repeat("m~", 9); }
const std::string kBlankAttributes = " " + blankPlane("07");

struct Shape {
  const char* name;
  std::function<void(Screen&)> draw;  // on a blank 40 x 25 screen: characters 20, attributes 07
  std::string coding;                 // 'K' 40 columns, '<' 25 rows
};

void drawRow(Screen& screen, std::size_t first, std::size_t cells,
             const std::function<std::uint8_t(std::size_t)>& byte) {
  for (std::size_t cell = first; cell < first + cells; ++cell) {
    screen.cells[2 * cell] = byte(cell);
  }
}

// X in cells 0 to `repeats`.
std::function<void(Screen&)> xs(std::size_t repeats) {
  return [repeats](Screen& s) { drawRow(s, 0, repeats + 1, [](std::size_t) { return 'X'; }); };
}

// The first row 80, 81, ... A7, then `copies` cells that copy the row above.
std::function<void(Screen&)> rows(std::size_t copies) {
  return [copies](Screen& s) {
    drawRow(s, 0, 40 + copies, [](std::size_t cell) { return 0x80 + cell % 40; });
  };
}

TEST(PackedCodingTest, CodesEachShapeInItsFewestSymbols) {
  // Each line's cost in symbols follows it. The blanks after the drawing take repeats: n of
  // them need ceil(n / 108) long ones, or one long one fewer and a short one where that
  // covers them; the first token is the shortest that keeps that least.
  const Shape shapes[] = {
      {"all blank", [](Screen&) {}, "K<" + blankPlane("20") + kBlankAttributes},
      // X then 16 repeats (1), a blank (3), 982 repeats: 10 first ('f'), then 9 long (19).
      // The table of both values costs 4 more and saves 4: the smaller table is kept.
      {"16 repeats", xs(16), "K<#T58lT20f" + repeat("m~", 9) + kBlankAttributes},
      // 17 repeats take two symbols either way: one long, or two short ones, shorter first.
      {"17 repeats", xs(17), "K<#T58]lT20e" + repeat("m~", 9) + kBlankAttributes},
      // 108 repeats in one long token (2), then a blank and 890 repeats: 10, 16, 8 long.
      {"108 repeats", xs(108), "K<#T58m~T20fl" + repeat("m~", 8) + kBlankAttributes},
      // 109 repeats in three symbols, the shortest first: 1 (']') and 108.
      {"109 repeats", xs(109), "K<#T58]m~T20el" + repeat("m~", 8) + kBlankAttributes},
      // Forty bytes in one long run ('\' then 40 - 9 = 31, 'B'), 16 copies of the row above
      // ('}'), a blank, then 943 repeats: 79 ('a') and 8 long. A table saves less than it
      // costs: each byte but the blank is written once.
      {"16 copies", rows(16),
       "K<#\\B" + hexFrom(0x80, 0xA7) + "}T20ma" + repeat("m~", 8) + kBlankAttributes},
      {"17 copies", rows(17),
       "K<#\\B" + hexFrom(0x80, 0xA7) + "n}T20m`" + repeat("m~", 8) + kBlankAttributes},
      // 108 copies in one long token ('~~'), rows 1 and 2 and most of row 3; then 851
      // repeats: 95 ('q') and 7 long.
      {"108 copies", rows(108),
       "K<#\\B" + hexFrom(0x80, 0xA7) + "~~T20mq" + repeat("m~", 7) + kBlankAttributes},
      {"109 copies", rows(109),
       "K<#\\B" + hexFrom(0x80, 0xA7) + "n~~T20mp" + repeat("m~", 7) + kBlankAttributes},
      // Blank, then X in cells 38 to 42: a blank (3), 37 repeats ('m7'), X (3), 4 repeats
      // across the row's end ('`'), then a blank that copies the one above ('n'), 956
      // repeats: 92 ('mn') and 8 long. A table of both values would cost 4 more and save 4 on
      // the first blank and X: the smaller table is kept.
      {"a repeat across a row's end",
       [](Screen& s) { drawRow(s, 38, 5, [](std::size_t) { return 'X'; }); },
       "K<#T20m7T58`nmn" + repeat("m~", 8) + kBlankAttributes},
      // Bytes 00 to FF in cells 0 to 255: 257 cells, the blank after them too (2 symbols
      // against 3 for a byte of its own), in three long runs of bytes, the first as short
      // as that allows, 57 ('S'), then two of 100 ('~'). Each starts a string, the one before
      // having no room left for it; 743 repeats end the last: 95 ('q') and 6 long.
      {"every byte value once",
       [](Screen& s) { drawRow(s, 0, 256, [](std::size_t cell) { return cell; }); },
       "K<#\\S" + hexFrom(0, 56) + " \\~" + hexFrom(57, 156) + " \\~" + hexFrom(157, 255) +
           "20mq" + repeat("m~", 6) + kBlankAttributes},
      // 80 to F3 in cells 0 to 115, then F3 to the end: 116 bytes in runs with four heads,
      // two of 8 ('[', 17 symbols each) then 100 (202), then 884 repeats: 4 ('`'), 16 and 8
      // long. With the size and the empty table the first string holds 240 symbols, its last
      // the repeat of 4; the next token starts a string.
      {"a string filled to its last symbol",
       [](Screen& s) {
         drawRow(s, 0, 1000,
                 [](std::size_t cell) { return 0x80 + std::min<std::size_t>(cell, 115); });
       },
       "K<#[" + hexFrom(0x80, 0x87) + "[" + hexFrom(0x88, 0x8F) + "\\~" + hexFrom(0x90, 0xF3) +
           "` l" + repeat("m~", 8) + kBlankAttributes},
      // Row 0 is A B C D ten times, the rows below copy it, and the last cell is E: A, B and C
      // are used 250 times, D 249, E once. A table of the four (9 symbols) makes row 0 forty
      // single entries against 82 symbols of bytes; then 959 copies, 95 ('q') and 8 long, and
      // E as a byte. E in the table would cost 2 and save 2: the smaller table is kept.
      {"a table of four",
       [](Screen& s) {
         drawRow(s, 0, 1000, [](std::size_t cell) { return cell == 999 ? 'E' : 'A' + cell % 4; });
       },
       "K<'41424344" + repeat("#$%&", 10) + "~q" + repeat("~~", 8) + "T45" + kBlankAttributes},
  };
  for (const Shape& shape : shapes) {
    Screen screen = Screen::blank({40, 25});
    shape.draw(screen);
    EXPECT_EQ(codingOf(screen), shape.coding) << shape.name;
    EXPECT_EQ(decoded(screen).cells, screen.cells) << shape.name;
  }
}

TEST(PackedCodingTest, TakesATableOfAtMost91Entries) {
  // 80 x 50 cells of 91 values, no cell the one before or the one above: entries runs of
  // up to 113 beat two symbols a byte, so the table lists them all ('~'), the 87 used 44
  // times first, in value order, then the 4 used 43 times.
  // With 92 values the table still holds 91: the least used is written as bytes.
  for (const int values : {91, 92}) {
    Screen screen = Screen::blank({80, 50});
    for (std::size_t cell = 0; cell < 4000; ++cell) {
      screen.cells[2 * cell] = static_cast<std::uint8_t>(0x80 + static_cast<int>(cell) % values);
    }
    const std::string coding = codingOf(screen);
    EXPECT_EQ(coding.substr(0, 3 + 182), "sU~" + hexFrom(0x80, 0x80 + 90)) << values;
    EXPECT_EQ(decoded(screen).cells, screen.cells) << values;
  }
}

TEST(PackedCodingTest, KeepsTheMostUsedEntryInsideARunOfEntries) {
  // 40 x 25. Rows 0 to 5 alternate blanks with 120 cells of 30 values 80 to 9D, each used four
  // times in turn (the n-th non-blank cell is 80 + n % 30); row r has its blanks in the columns
  // of r's parity, so no cell repeats the one before or copies the one above; rows 6 to 24 are
  // blank.
  Screen screen = Screen::blank({40, 25});
  for (std::size_t n = 0; n < 120; ++n) {
    const std::size_t row = n / 20;
    screen.cells[2 * (40 * row + 2 * (n % 20) + row % 2)] =
        static_cast<std::uint8_t>(0x80 + n % 30);
  }
  // The table of all 31 values (63 symbols): the blank first (entry 0), then 80 + j as entry
  // j + 1. Each of the 240 cells costs a symbol; 9B to 9D (entries 28 to 30) need a run of
  // entries, and come three at a time with blanks between them (cells 55 to 59, 114 to 118,
  // 174 to 178, 235 to 239): a run of five each, a head each (two runs that could share a long
  // head of two save nothing). Then a blank (1) and 759 repeats (7 long and a short, 15). The
  // table of 28 would write the 12 cells of 9B to 9D as bytes, 3 symbols each: 14 more. With
  // the size (2), the characters take 2 + 63 + 244 + 16 symbols; the attributes 24, as any
  // blank plane.
  std::size_t symbols = 0;
  for (const std::string& string : encodePacked(planesOf(screen))) {
    symbols += string.size();
  }
  EXPECT_EQ(symbols, 2U + 63 + 244 + 16 + 24);
  EXPECT_EQ(decoded(screen).cells, screen.cells);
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

// The character plane of a 40 x 25 screen: its table, then tokens, in strings.
struct Tokens {
  const char* name;
  std::vector<std::string> strings;  // the first starts with the size and the table
  std::vector<std::uint8_t> cells;   // the first cells they give
};

std::vector<std::uint8_t> cellsOf(std::initializer_list<std::vector<std::uint8_t>> pieces) {
  std::vector<std::uint8_t> out;
  for (const auto& piece : pieces) {
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return out;
}

std::vector<std::uint8_t> times(std::size_t count, std::uint8_t byte) {
  return std::vector<std::uint8_t>(count, byte);
}

// Bytes first, first + 1, ... for `count` cells, wrapping after `wrap` of them.
std::vector<std::uint8_t> counting(std::size_t count, int first, std::size_t wrap = 256) {
  std::vector<std::uint8_t> out;
  for (std::size_t at = 0; at < count; ++at) {
    out.push_back(static_cast<std::uint8_t>(first + static_cast<int>(at % wrap)));
  }
  return out;
}

TEST(PackedCodingTest, DecodesEachTokenIntoItsCells) {
  const std::string abc = "K<&414243";                     // entries 0 A, 1 B, 2 C
  const std::string full = "K<~" + hexFrom(0x80, 0x80 + 90);  // entry e is 80 + e
  const std::string row = "\\B" + hexFrom(0x80, 0xA7);       // 40 bytes, a first row
  const Tokens cases[] = {
      // H 0 to 27, one cell: the entry H.
      {"entries 0 and 2", {abc + "#%"}, {'A', 'C'}},
      {"entry 27, the last of one symbol", {full + ">"}, {0x80 + 27}},
      // H 28 to 47, 2 to 21 entries ('?' to 'R'); 48 ('S') and C, 22 + C entries.
      {"two entries", {full + "?}#"}, {0x80 + 90, 0x80}},
      {"21 entries", {full, "R" + entriesFrom(70, 90)}, counting(21, 0x80 + 70)},
      {"22 entries", {full, "S#" + entriesFrom(60, 81)}, counting(22, 0x80 + 60)},
      {"113 entries, then one", {full, "S~" + entriesFrom(0, 90) + entriesFrom(0, 21) + "$"},
       cellsOf({counting(113, 0x80, 91), {0x81}})},
      // H 49 to 56, 1 to 8 bytes ('T' to '['); 57 ('\') and C, 9 + C bytes.
      {"one byte", {abc + "T00"}, {0x00}},
      {"8 bytes", {abc + "[" + hexFrom(1, 8)}, counting(8, 1)},
      {"9 bytes", {abc + "\\#" + hexFrom(1, 9)}, counting(9, 1)},
      {"100 bytes, then one", {abc, "\\~" + hexFrom(100, 199) + "TFF"},
       cellsOf({counting(100, 100), {0xFF}})},
      // H 58 to 73, 1 to 16 repeats (']' to 'l'); 74 ('m') and C, 17 + C.
      {"a repeat", {abc + "$]"}, times(2, 'B')},
      {"16 repeats", {abc + "$l"}, times(17, 'B')},
      {"17 repeats", {abc + "$m#"}, times(18, 'B')},
      {"108 repeats, then one", {abc + "$m~]"}, times(110, 'B')},
      // H 75 to 90, 1 to 16 copies ('n' to '}'); 91 ('~') and C, 17 + C. A copy may start
      // at the second row's first cell.
      {"a copy", {abc + row + "n"}, cellsOf({counting(40, 0x80), {0x80}})},
      {"16 copies", {abc + row + "}"}, counting(56, 0x80, 40)},
      {"17 copies", {abc + row + "~#"}, counting(57, 0x80, 40)},
      {"108 copies, then one", {abc + row + "~~n"}, counting(149, 0x80, 40)},
      {"a repeat and a copy across rows", {abc + "#m9n]"}, times(42, 'A')},
      // Hex digits in small letters are the same digits, as BASIC's VAL reads them.
      {"small hex letters", {"K<%4a0f#$Tab"}, {0x4A, 0x0F, 0xAB}},
      // A table with no entries, the plane all bytes.
      {"no table", {"K<#U0102"}, {0x01, 0x02}},
  };
  for (const Tokens& test : cases) {
    PackedDecoder decoder;
    std::string problem;
    for (const std::string& string : test.strings) {
      ASSERT_TRUE(decoder.take(string, &problem)) << test.name << ": " << problem;
    }
    // A byte FF after them shows where they end.
    ASSERT_TRUE(decoder.take("TFF", &problem)) << test.name << ": " << problem;
    std::vector<std::uint8_t> characters;
    for (std::size_t cell = 0; cell <= test.cells.size() + 1; ++cell) {
      characters.push_back(decoder.screen().cells[2 * cell]);
    }
    EXPECT_EQ(characters, cellsOf({test.cells, {0xFF, kBlankCharacter}})) << test.name;
    EXPECT_FALSE(decoder.whole()) << test.name;
  }
}

// `cells` repeats, in long tokens while they last.
std::string repeats(std::size_t cells) {
  std::string out;
  for (; cells > 16; cells -= std::min<std::size_t>(cells, 108)) {
    out += "m";
    out += static_cast<char>(kFirstSymbol + std::min<std::size_t>(cells, 108) - 17);
  }
  return cells == 0 ? out : out + static_cast<char>(kFirstSymbol + 57 + cells);
}

TEST(PackedCodingTest, RefusesWhatIsNoCoding) {
  const std::string characters = "K<#T20" + repeats(999);  // 6 + 20 symbols
  const std::string attributes = "#T07" + repeats(999);
  const struct {
    std::vector<std::string> strings;  // all but the last are taken
    const char* problem;
  } cases[] = {
      {{"K<!"}, "'!' at 3 is not a symbol of the coding ('#' to '~')"},
      {{"K<# "}, "' ' at 4 is not a symbol of the coding ('#' to '~')"},
      {{"K<#\x7f"}, "'?' at 4 is not a symbol of the coding ('#' to '~')"},
      {{"K"}, "the screen's size is cut short"},
      {{"K="}, "the size 40 x 26 is not a text screen's (40 x 25, 80 x 25, 80 x 43 or 80 x 50)"},
      {{"K<"}, "the string ends where its plane's table should start"},
      {{characters, ""}, "the string ends where its plane's table should start"},
      // A table lies whole in its plane's first string.
      {{"K<$4"}, "the table at 3 runs past the string's end"},
      {{"K<%41"}, "the table at 3 runs past the string's end"},
      {{characters, "$2"}, "the table at 1 runs past the string's end"},
      {{"K<$4G"}, "\"4G\" at 4 is not a byte in hex"},
      {{"K<%41G4"}, "\"G4\" at 6 is not a byte in hex"},
      {{"K<%4141"}, "the byte 41 at 6 is in the table twice"},
      {{"K<&414a4A"}, "the byte 4A at 8 is in the table twice"},
      {{"K<#T4G"}, "\"4G\" at 5 is not a byte in hex"},
      {{"K<#U41 4"}, "' ' at 7 is not a symbol of the coding ('#' to '~')"},
      {{"K<#U41#4"}, "\"#4\" at 7 is not a byte in hex"},
      // Entries, alone or in runs, name the table's.
      {{"K<##"}, "the symbol at 4 names entry 0 of a table of 0"},
      {{"K<$41$"}, "the symbol at 6 names entry 1 of a table of 1"},
      {{"K<$41?#$"}, "the symbol at 8 names entry 1 of a table of 1"},
      {{"K<$41S##" + repeat("#", 20) + "~"}, "the symbol at 29 names entry 91 of a table of 1"},
      // A token lies whole in one string.
      {{"K<$41?#"}, "the token at 6 runs past the string's end"},
      {{"K<$41S"}, "the token at 6 runs past the string's end"},
      {{"K<$41S#" + repeat("#", 21)}, "the token at 6 runs past the string's end"},
      {{"K<#T4"}, "the token at 4 runs past the string's end"},
      {{"K<#\\"}, "the token at 4 runs past the string's end"},
      {{"K<#\\#" + hexFrom(0, 7) + "0"}, "the token at 4 runs past the string's end"},
      {{"K<#T20m"}, "the token at 7 runs past the string's end"},
      {{"K<#T20" + repeats(900), "~"}, "the token at 1 runs past the string's end"},
      // Nor past its plane's end: a cell too many, by each kind of token.
      {{"K<#T20" + repeats(998), "^"}, "the token at 1 runs past its plane's end"},
      {{"K<#T20" + repeats(990) + "m#"}, "the token at 27 runs past its plane's end"},
      {{"K<$20#" + repeats(997), "@###"}, "the token at 1 runs past its plane's end"},
      {{"K<$20#" + repeats(997), "V202020"}, "the token at 1 runs past its plane's end"},
      {{"K<$20#" + repeats(997), "~#"}, "the token at 1 runs past its plane's end"},
      {{characters + "#"}, "the token at 27 follows its plane's last cell, which ends a string"},
      {{characters, attributes + "T07"},
       "the token at 25 follows its plane's last cell, which ends a string"},
      // A repeat needs a cell before it in its plane, a copy a row above it.
      {{"K<#]"}, "the token at 4 repeats the cell before the plane's first"},
      {{"K<#m#"}, "the token at 4 repeats the cell before the plane's first"},
      {{characters, "#]"}, "the token at 2 repeats the cell before the plane's first"},
      {{"K<#T20n"}, "the token at 7 copies the row above the plane's first"},
      {{"K<#T20m8n"}, "the token at 9 copies the row above the plane's first"},
      {{characters, "#T07~#"}, "the token at 5 copies the row above the plane's first"},
      {{characters, attributes, "#"}, "symbols follow after the screen is whole"},
  };
  for (const auto& test : cases) {
    PackedDecoder decoder;
    std::string problem;
    for (std::size_t at = 0; at + 1 < test.strings.size(); ++at) {
      ASSERT_TRUE(decoder.take(test.strings[at], &problem)) << test.problem << ": " << problem;
    }
    EXPECT_FALSE(decoder.take(test.strings.back(), &problem)) << test.problem;
    EXPECT_EQ(problem, test.problem);
  }
}

TEST(PackedCodingTest, ReadsHexInSmallLettersAsInCapitals) {
  // The same screen, its table and bytes written with small letters or capitals.
  const auto screenOf = [](const std::string& table, const std::string& bytes) {
    PackedDecoder decoder;
    std::string problem;
    EXPECT_TRUE(decoder.take("K<$" + table + "#U" + bytes + repeats(997), &problem)) << problem;
    EXPECT_TRUE(decoder.take("#T07" + repeats(999), &problem)) << problem;
    EXPECT_TRUE(decoder.whole());
    return decoder.screen();
  };
  const Screen small = screenOf("c4", "fa0b");
  EXPECT_EQ(small.cells, screenOf("C4", "FA0B").cells);
  EXPECT_EQ(small.cells[0], 0xC4);
  EXPECT_EQ(small.cells[2], 0xFA);
  EXPECT_EQ(small.cells[4], 0x0B);
  EXPECT_EQ(small.cells[6], 0x0B);
}

}  // namespace
