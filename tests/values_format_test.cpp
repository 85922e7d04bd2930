/*
 * Checks the text format that holds a screen as comma-separated numbers, in both directions. Such
 * a text lists the characters of the whole screen, then the upper and then the lower values, and
 * names no size: the reader infers it from the number of commas. readText() feeds a string to
 * readValues() and returns the screen or the problem, while writeValues() is compared with
 * expected lines, with the output of CellValueWriter, and with what readText() makes of it.
 */
#include "formats/values/values_format.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "crlf_lines.hpp"
#include "formats/values/cell_value_writer.hpp"
#include "packing_cases.hpp"
#include "test_input.hpp"
#include "text_stream.hpp"

namespace {

struct Outcome {
  std::string problem;  // "" when the values were read
  Screen screen;
};

// The result of readValues() is not kept; callers tell success by an empty `problem`.
Outcome readText(const std::string& text) {
  return readFromText(text, [](std::FILE* input) {
    Outcome outcome;
    readValues(input, &outcome.screen, &outcome.problem);
    return outcome;
  });
}

// Three values make a cell, so 3000 values are 1000 cells, or 40 x 25, and 10320 are 3440 cells,
// or 80 x 43.
TEST(ValuesFormatTest, TheCountOfValuesTellsTheScreen) {
  const struct {
    int values;
    ScreenSize size;
  } cases[] = {{3000, {40, 25}}, {6000, {80, 25}}, {10320, {80, 43}}, {12000, {80, 50}}};
  for (const auto& c : cases) {
    // The first and the last cell: character, upper and lower values a third apart, packed as
    // cellpack packs them (300 is 0x2C with bit 7 set in the attribute).
    const int cells = c.values / 3;
    // The numbers are positions in the list. Cell 0 has its character at 0, its upper value at
    // `cells` and its lower at 2 * cells; 3 and 12 pack into the attribute 0x3C.
    const Outcome outcome = readText(commaSeparated(
        {{0, "65"}, {cells, "3"}, {2 * cells, "12"}, {cells - 1, "300"}, {3 * cells - 1, "7"}},
        c.values, "\r\n"));
    ASSERT_EQ(outcome.problem, "") << c.values;
    EXPECT_EQ(outcome.screen.size, c.size) << c.values;
    // Asserted because the checks below index from both ends. A cell is two bytes, the character
    // and then the attribute.
    ASSERT_EQ(outcome.screen.cells.size(), 2U * static_cast<std::size_t>(cells)) << c.values;
    const std::vector<std::uint8_t>& bytes = outcome.screen.cells;
    EXPECT_EQ(bytes[0], 0x41) << c.values;
    EXPECT_EQ(bytes[1], 0x3C) << c.values;
    EXPECT_EQ(bytes[bytes.size() - 2], 0x2C) << c.values;
    EXPECT_EQ(bytes[bytes.size() - 1], 0x87) << c.values;
    EXPECT_EQ(bytes[2], 0) << c.values;
  }
}

// Cell 1999 is column 79 of row 24, as 24 * 80 + 79 = 1999. Its upper and lower values come 2000
// and 4000 places later, at 3999 and 5999.
TEST(ValuesFormatTest, PacksEachCellAsCellpackDoes) {
  // The last cell of an 80 x 25 screen.
  for (const PackingCase& c : kPackingCases) {
    const Outcome outcome =
        readText(commaSeparated({{1999, c.character}, {3999, c.upper}, {5999, c.lower}}, 6000));
    ASSERT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.screen.character(79, 24), c.charByte) << c.character << "," << c.upper;
    EXPECT_EQ(outcome.screen.attribute(79, 24), c.attrByte) << c.character << "," << c.upper;
  }
}

// The commas decide, one fewer than the values, so a comma after the last of 12000 values makes
// the count wrong. Text after a Ctrl-Z is not counted: the case of 2000 and 1001 values would
// otherwise reach 2999 commas and pass as 40 x 25. The UTF-16 case ends at its first zero byte,
// leaving FF FE 31, so the mark alone must be enough to recognise it.
TEST(ValuesFormatTest, SaysHowManyCommasThereAreAndHowManyEachScreenNeeds) {
  const std::string needs =
      ", where a screen's values need 2999 (40 x 25), 5999 (80 x 25), 10319 (80 x 43) or "
      "11999 (80 x 50)";
  const std::string lineBreaks =
      "; a line break does not separate values, so end every line but the last with a comma";
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"7", "0 commas" + needs},
      {"7,8", "1 comma" + needs},
      {commaSeparated({}, 2000), "1999 commas" + needs},
      {commaSeparated({}, 3001), "3000 commas" + needs},
      {commaSeparated({}, 12000) + ",", "12000 commas" + needs},
      {commaSeparated({}, 5999), "5998 commas" + needs},
      {std::string(1000000, ','), "1000000 commas" + needs},
      // A line break where a comma belongs: every line's last value joins the next line's first.
      {"1\n2,3\n4", "1 comma" + needs + lineBreaks},
      {commaSeparated({}, 2000) + "\x1a" + commaSeparated({}, 1001), "1999 commas" + needs},
      {"\xff\xfe" "1\0,\0", "the text is UTF-16; save it as ASCII or UTF-8 text and try again"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readText(c.text).problem, c.problem);
  }
  // On Linux a directory can be opened for reading, but reading from it fails, which gives a real
  // read error without a special file.
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  Screen screen;
  std::string problem;
  EXPECT_FALSE(readValues(directory, &screen, &problem));
  std::fclose(directory);
  EXPECT_EQ(problem, "read error: Is a directory");
}

// A row's line of values: `first`, then `rest` for each other cell, each followed by a comma.
std::string row(const std::string& first, const std::string& rest, std::uint32_t columns) {
  // The first cell is already in the line, so the loop starts at column 1: row("9", "0", 3) gives
  // "9,0,0,".
  std::string line = first + ",";
  for (std::uint32_t column = 1; column < columns; ++column) {
    line += rest + ",";
  }
  return line;
}

TEST(ValuesFormatTest, WritesALineForEachRowOfCells) {
  const struct {
    ScreenSize size;
    std::size_t lines;  // three a row: characters, upper and lower values
  } cases[] = {{{40, 25}, 75}, {{80, 25}, 75}, {{80, 43}, 129}, {{80, 50}, 150}};
  for (const auto& c : cases) {
    // Spaces, light grey on black (32, 0, 7), but for the first cell.
    Screen screen = Screen::blank(c.size);
    // Character 201 and attribute 0x9E differ from the blank cell in all three values: 201 for 32,
    // 9 for 0, and 14 for 7. Each must therefore turn up at the start of its own third of the
    // lines.
    screen.cells[0] = 201;
    screen.cells[1] = 0x9E;
    std::string bytes;
    std::string problem;
    ASSERT_TRUE(writeValues(screen, &bytes, &problem)) << problem;
    const std::vector<std::string> lines = crLfLines(bytes);
    ASSERT_EQ(lines.size(), c.lines);
    const std::uint32_t columns = c.size.columns;
    EXPECT_EQ(lines[0], row("201", "32", columns));
    EXPECT_EQ(lines[1], row("32", "32", columns));
    EXPECT_EQ(lines[c.lines / 3], row("9", "0", columns));
    EXPECT_EQ(lines[2 * c.lines / 3], row("14", "7", columns));
    const std::string last = row("7", "7", columns);
    EXPECT_EQ(lines.back(), last.substr(0, last.size() - 1));  // no comma after the last value
  }
}

TEST(ValuesFormatTest, WritesA40By25ScreenAsCellunpackDoes) {
  CellImage image;
  Screen screen = Screen::blank({40, 25});
  for (std::size_t cell = 0; cell < kCellCount; ++cell) {
    // One assignment fills both the plane and the screen, so the two writers get the same bytes.
    // The cast wraps at 256.
    image.charPlane[cell] = screen.cells[2 * cell] = static_cast<std::uint8_t>(cell * 7);
    image.attrPlane[cell] = screen.cells[2 * cell + 1] = static_cast<std::uint8_t>(cell * 13);
  }
  ValueText cellunpacks;
  CellValueWriter::write(cellunpacks, image);
  std::string bytes;
  std::string problem;
  ASSERT_TRUE(writeValues(screen, &bytes, &problem)) << problem;
  EXPECT_EQ(bytes, cellunpacks.view());
}

TEST(ValuesFormatTest, WhatIsWrittenReadsBackTheSame) {
  for (const ScreenSize size : kTextScreens) {
    Screen screen = Screen::blank(size);
    for (std::size_t at = 0; at < screen.cells.size(); ++at) {
      // 37 * 256 is a multiple of 256, so without at / 256 the bytes would repeat after 256 places
      // and data shifted by that much would pass. With it, byte 0 is 0 and byte 256 is 1.
      screen.cells[at] = static_cast<std::uint8_t>(at * 37 + at / 256);
    }
    std::string bytes;
    std::string problem;
    ASSERT_TRUE(writeValues(screen, &bytes, &problem)) << problem;
    const Outcome outcome = readText(bytes);
    ASSERT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.screen.size, size);
    EXPECT_EQ(outcome.screen.cells, screen.cells) << size.columns << " x " << size.rows;
  }
}

TEST(ValuesFormatTest, WritesTextScreensOnly) {
  // Filled beforehand so that a refusal which still wrote to the output would show.
  std::string bytes = "unchanged";
  std::string problem;
  EXPECT_FALSE(writeValues(Screen::blank({80, 24}), &bytes, &problem));
  EXPECT_EQ(problem,
            "the values format holds a 40 x 25, 80 x 25, 80 x 43 or 80 x 50 screen only, not "
            "80 x 24");
  EXPECT_EQ(bytes, "unchanged");
}

}  // namespace
