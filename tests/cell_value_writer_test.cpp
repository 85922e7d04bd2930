/*
 * Checks the text that CellValueWriter makes of a CellImage: 3000 decimal values, 40 to a line,
 * the 1000 characters first, then the upper four attribute bits of each cell, then the lower four.
 * Counting from 0, value n stands on line n / 40, so the three values of a cell are 25 lines
 * apart. valuesOf checks that the ValueText did not overflow, and the tests split its text at CR
 * LF.
 */
#include "formats/values/cell_value_writer.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "crlf_lines.hpp"

namespace {

std::string valuesOf(const CellImage& image) {
  ValueText text;
  CellValueWriter::write(text, image);
  EXPECT_FALSE(text.overflowed());
  // Copied into a string, because the view must not outlive `text`.
  return std::string(text.view());
}

TEST(CellValueWriterTest, WritesSeventyFiveLinesOfFortyValues) {
  CellImage image;
  image.clear();
  const std::vector<std::string> lines = crLfLines(valuesOf(image));
  ASSERT_EQ(lines.size(), 75U);
  std::string zeros;
  for (int i = 0; i < 40; ++i) {
    zeros += "0,";
  }
  for (std::size_t i = 0; i < 74; ++i) {
    EXPECT_EQ(lines[i], zeros) << "line " << i;
  }
  EXPECT_EQ(lines[74], zeros.substr(0, zeros.size() - 1));  // no comma after the last value
}

TEST(CellValueWriterTest, SplitsEachAttributeByteIntoUpperAndLowerValues) {
  CellImage image;
  image.clear();
  image.charPlane[0] = 201;
  image.attrPlane[0] = 0x1B;
  image.charPlane[39] = 255;
  image.attrPlane[39] = 0xF0;
  image.charPlane[40] = 7;
  image.attrPlane[40] = 0x80;  // bit 7: an upper value of 8, or a character code above 255
  image.attrPlane[999] = 0x9E;
  const std::vector<std::string> lines = crLfLines(valuesOf(image));
  ASSERT_EQ(lines.size(), 75U);
  EXPECT_EQ(lines[0].substr(0, 6), "201,0,");
  EXPECT_EQ(lines[0].substr(lines[0].size() - 6), "0,255,");
  EXPECT_EQ(lines[1].substr(0, 4), "7,0,");
  EXPECT_EQ(lines[25].substr(0, 2), "1,");                    // value 1000: upper bits of cell 0
  EXPECT_EQ(lines[25].substr(lines[25].size() - 4), ",15,");  // cell 39
  EXPECT_EQ(lines[26].substr(0, 2), "8,");                    // cell 40
  EXPECT_EQ(lines[49].substr(lines[49].size() - 3), ",9,");   // value 1999: cell 999
  EXPECT_EQ(lines[50].substr(0, 3), "11,");                   // value 2000: lower bits of cell 0
  EXPECT_EQ(lines[74].substr(lines[74].size() - 3), ",14");   // value 2999: cell 999
}

TEST(CellValueWriterTest, TheLongestTextFits) {
  CellImage image;
  // 255 gives the longest number in each place: three digits for the character and 15 for both
  // halves of the attribute.
  image.charPlane.fill(255);
  image.attrPlane.fill(255);
  ValueText text;
  CellValueWriter::write(text, image);
  EXPECT_FALSE(text.overflowed());
  // 1000 three-digit and 2000 two-digit values, 2999 commas, 75 CR LF.
  EXPECT_EQ(text.view().size(), 3000U + 4000U + 2999U + 150U);
}

}  // namespace
