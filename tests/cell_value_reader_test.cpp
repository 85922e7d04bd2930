/*
 * Checks how comma-separated numbers become the two byte planes of a CellImage, and how the commas
 * are counted. A full input holds 1000 character values, then 1000 upper and 1000 lower ones, so
 * the three fields of a cell lie 1000 apart. Apart from the failed read, the tests build a text,
 * pass it through readText to readAll, and look at the count or at the few cells concerned. The
 * reader reports the count without judging it, so inputs with too few or too many fields are read
 * as well.
 */
#include "formats/values/cell_value_reader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "packing_cases.hpp"
#include "test_input.hpp"
#include "text_stream.hpp"

namespace {

struct Outcome {
  ReadResult result;
  CellImage image;
};

Outcome readAll(std::FILE* input) {
  Outcome outcome;
  // Cleared before the read, so that cells a short input does not reach are known to be zero.
  outcome.image.clear();
  outcome.result = CellValueReader::read(input, outcome.image);
  return outcome;
}

Outcome readText(const std::string& text) { return readFromText(text, readAll); }

TEST(CellValueReaderTest, PacksTheThreeValuesOfACell) {
  // Cell 999's lower value is the last field, which no comma ends.
  for (const std::size_t cell : {0U, 517U, 999U}) {
    // Cell 517, for example, takes its values from fields 517, 1517 and 2517.
    const int field = static_cast<int>(cell);
    for (const PackingCase& c : kPackingCases) {
      const Outcome outcome = readText(commaSeparated({{field, c.character},
                                                       {kCellCount + field, c.upper},
                                                       {2 * kCellCount + field, c.lower}}));
      EXPECT_EQ(outcome.result.separatorCount, 2999U);
      EXPECT_EQ(outcome.image.charPlane[cell], c.charByte)
          << "cell " << cell << ": " << c.character << "," << c.upper << "," << c.lower;
      EXPECT_EQ(outcome.image.attrPlane[cell], c.attrByte)
          << "cell " << cell << ": " << c.character << "," << c.upper << "," << c.lower;
    }
  }
}

TEST(CellValueReaderTest, ZerosLeaveBothPlanesZero) {
  const Outcome outcome = readText(commaSeparated({}));
  EXPECT_EQ(outcome.result.separatorCount, 2999U);
  EXPECT_EQ(outcome.result.error, 0);
  const std::array<std::uint8_t, kCellCount> zeros{};
  EXPECT_EQ(outcome.image.charPlane, zeros);
  EXPECT_EQ(outcome.image.attrPlane, zeros);
}

TEST(CellValueReaderTest, CountsEveryComma) {
  const struct {
    std::string input;
    std::uint64_t separators;
  } cases[] = {
      {"", 0},
      {"5", 0},
      {"1,2,3", 2},
      {",,,", 3},
      {"1\n2,3", 1},       // a line break is not a separator
      {"1,2\x1a,3,4", 1},  // Ctrl-Z ends the input
      {"\x1a,", 0},
      {commaSeparated({}, 2999), 2998},
      {commaSeparated({}, 3001), 3000},
      {commaSeparated({}) + ",", 3000},
      {commaSeparated({}, 2999) + ",", 2999},
      {std::string(100000, ','), 100000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readText(c.input).result.separatorCount, c.separators)
        << "input of " << c.input.size() << " bytes";
  }
}

// Field 0 is "5\n6": its number stops at the line break and the 6 is lost. The 7 is field 1, but
// as the last field it goes into the attribute byte of cell 1 and not into charPlane.
TEST(CellValueReaderTest, ALineBreakJoinsTwoValuesIntoTheFirst) {
  const Outcome outcome = readText("5\n6,7");
  EXPECT_EQ(outcome.image.charPlane[0], 5);
  EXPECT_EQ(outcome.image.attrPlane[1], 7);
}

TEST(CellValueReaderTest, CarriageReturnsAreDroppedWherever) {
  // Once its CR is dropped, "1\r2" is the number 12, whereas a LF would have ended it at 1. The LF
  // before the 3 is passed over like a leading space.
  const Outcome joined = readText("1\r2,\r\n3\r\n,4");
  EXPECT_EQ(joined.result.separatorCount, 2U);
  EXPECT_EQ(joined.image.charPlane[0], 12);
  EXPECT_EQ(joined.image.charPlane[1], 3);

  std::string lf = commaSeparated({{0, "65"}, {1999, "\n7 "}, {2999, "\n 15\n"}});
  std::string crlf;
  for (const char byte : lf) {
    crlf += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  }
  const Outcome fromLf = readText(lf);
  const Outcome fromCrlf = readText(crlf);
  EXPECT_EQ(fromCrlf.result.separatorCount, fromLf.result.separatorCount);
  EXPECT_EQ(fromCrlf.image.charPlane, fromLf.image.charPlane);
  EXPECT_EQ(fromCrlf.image.attrPlane, fromLf.image.attrPlane);
  // Field 1999 is the upper value 7 of cell 999 and field 2999 its lower value 15: 7 x 16 + 15 =
  // 0x7F.
  EXPECT_EQ(fromCrlf.image.attrPlane[999], 0x7F);
}

TEST(CellValueReaderTest, NothingAfterCtrlZIsRead) {
  const Outcome outcome = readText(commaSeparated({{5, "9"}}) + "\x1a" + ",1,2,3");
  // Three more commas follow the Ctrl-Z; counting them would give 3002.
  EXPECT_EQ(outcome.result.separatorCount, 2999U);
  EXPECT_EQ(outcome.image.charPlane[5], 9);
  EXPECT_EQ(outcome.image.attrPlane[0], 0);
}

TEST(CellValueReaderTest, SurplusFieldsAreCountedAndOnlyTheLastIsStored) {
  // Fields 3000 and 3001 end with a comma and are not stored; field 3002 ends the input, and
  // like every last field its low bits go into the attribute byte of its cell, cell 2. The
  // count tells the caller to reject this input.
  const Outcome outcome = readText(commaSeparated({}) + ",255,255,5");
  // 2999 commas between the first 3000 fields and 3 after them. The two 255s would show in cells 0
  // and 1 if they were stored.
  EXPECT_EQ(outcome.result.separatorCount, 3002U);
  EXPECT_EQ(outcome.image.charPlane[0], 0);
  EXPECT_EQ(outcome.image.attrPlane[0], 0);
  EXPECT_EQ(outcome.image.attrPlane[1], 0);
  EXPECT_EQ(outcome.image.charPlane[2], 0);
  EXPECT_EQ(outcome.image.attrPlane[2], 5);
}

TEST(CellValueReaderTest, ReadsFieldsLongerThanAReadBlock) {
  const std::string spaces(40000, ' ');
  const Outcome outcome =
      readText(commaSeparated({{0, spaces + "7" + spaces}, {1, std::string(50000, '0') + "300"}}));
  EXPECT_EQ(outcome.result.separatorCount, 2999U);
  EXPECT_EQ(outcome.image.charPlane[0], 7);
  // 300 is 0x12C: the low byte 2C goes into charPlane, and the ninth bit becomes bit 7 of the
  // attribute byte, 0x80.
  EXPECT_EQ(outcome.image.charPlane[1], 0x2C);
  EXPECT_EQ(outcome.image.attrPlane[1], 0x80);
}

TEST(CellValueReaderTest, ReportsAFailedRead) {
  // On Linux a directory can be opened for reading, but the read itself then fails with EISDIR.
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  const Outcome outcome = readAll(directory);
  std::fclose(directory);
  EXPECT_EQ(outcome.result.error, EISDIR);
}

}  // namespace
