/*
 * Checks the BASIC listing written for a screen image byte for byte, comparing text lines, line
 * numbers and total size with literal expectations. An image goes through DataListingWriter into a
 * text buffer, and crLfLines cuts the result into lines, so a wrong line end fails there too. The
 * listing holds the character plane first and the attribute plane second, each as a remark
 * followed by DATA lines of eight cells. Tests assert the line count before they index into the
 * lines, because a short listing would otherwise be read out of range.
 */
#include "formats/listing/data_listing_writer.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "crlf_lines.hpp"

namespace {

// Passes no first line, so these listings start at the default of 30000. The view is copied into a
// string because the buffer is local and ends with the call.
std::string listing(const CellImage& image) {
  ListingText text;
  DataListingWriter::write(text, image);
  EXPECT_FALSE(text.overflowed());
  return std::string(text.view());
}

CellImage zeroImage() {
  CellImage image;
  image.clear();
  return image;
}

TEST(DataListingWriterTest, ZeroImageGives252NumberedCrLfLines) {
  const std::string text = listing(zeroImage());
  EXPECT_EQ(text.size(), 9029U);
  const std::vector<std::string> all = crLfLines(text);
  ASSERT_EQ(all.size(), 252U);
  EXPECT_EQ(all[0], "30000 ' chars");
  EXPECT_EQ(all[1], "30010 data 00,00,00,00,00,00,00,00");
  EXPECT_EQ(all[125], "31250 data 00,00,00,00,00,00,00,00");
  EXPECT_EQ(all[126], "31260 ' attr");
  EXPECT_EQ(all[127], "31270 data 00,00,00,00,00,00,00,00");
  EXPECT_EQ(all[251], "32510 data 00,00,00,00,00,00,00,00");
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].substr(0, 6), std::to_string(30000 + 10 * i) + " ") << "line " << i;
    if (i != 0 && i != 126) {
      EXPECT_EQ(all[i].substr(6), "data 00,00,00,00,00,00,00,00") << "line " << i;
    }
  }
}

TEST(DataListingWriterTest, WritesEachPlaneInCellOrder) {
  CellImage image = zeroImage();
  for (std::size_t cell = 0; cell < 8; ++cell) {
    image.charPlane[cell] = static_cast<std::uint8_t>(cell);
    image.attrPlane[cell] = static_cast<std::uint8_t>(cell * 0x10);
  }
  // Cell 8 is the first that must move to a second DATA line.
  image.charPlane[8] = 0x5A;
  const std::vector<std::string> all = crLfLines(listing(image));
  ASSERT_EQ(all.size(), 252U);
  EXPECT_EQ(all[1], "30010 data 00,01,02,03,04,05,06,07");
  EXPECT_EQ(all[2], "30020 data 5A,00,00,00,00,00,00,00");
  EXPECT_EQ(all[127], "31270 data 00,10,20,30,40,50,60,70");
}

TEST(DataListingWriterTest, HighBytesPrintAsTwoUpperCaseHexDigits) {
  CellImage image = zeroImage();
  const std::uint8_t last[] = {0x80, 0xFF, 0x0A, 0xAB, 0x7F, 0xC0, 0x01, 0xFE};
  for (std::size_t i = 0; i < 8; ++i) {
    // Cells 992 to 999 fill the last DATA line of each plane. The attributes take the same bytes
    // reversed, so mixing up the planes would show.
    image.charPlane[992 + i] = last[i];
    image.attrPlane[992 + i] = last[7 - i];
  }
  const std::vector<std::string> all = crLfLines(listing(image));
  ASSERT_EQ(all.size(), 252U);
  EXPECT_EQ(all[125], "31250 data 80,FF,0A,AB,7F,C0,01,FE");
  EXPECT_EQ(all[251], "32510 data FE,01,C0,7F,AB,0A,FF,80");
}

// The first lines make the numbers change width within a listing. From 0 there are 1, 9, 90 and
// 152 lines with one to four digits, 363 bytes fewer than with five digits throughout: 8666. From
// 63019 the last number is 65529, the highest GW-BASIC accepts.
TEST(DataListingWriterTest, NumbersFromAnyFirstLineAndKnowsItsSize) {
  EXPECT_EQ(kListingSize, 9029U);
  const struct {
    int first;
    const char* firstLine;
    const char* attrRemark;
    const char* lastLine;
  } cases[] = {
      {30000, "30000 ' chars", "31260 ' attr", "32510 data 00,00,00,00,00,00,00,00"},
      {9000, "9000 ' chars", "10260 ' attr", "11510 data 00,00,00,00,00,00,00,00"},
      {0, "0 ' chars", "1260 ' attr", "2510 data 00,00,00,00,00,00,00,00"},
      {63019, "63019 ' chars", "64279 ' attr", "65529 data 00,00,00,00,00,00,00,00"},
  };
  for (const auto& c : cases) {
    ListingText text;
    DataListingWriter::write(text, zeroImage(), c.first);
    EXPECT_FALSE(text.overflowed()) << c.first;
    EXPECT_EQ(text.view().size(), listingSize(c.first)) << c.first;
    const std::vector<std::string> all = crLfLines(std::string(text.view()));
    ASSERT_EQ(all.size(), 252U);
    EXPECT_EQ(all[0], c.firstLine);
    EXPECT_EQ(all[126], c.attrRemark);
    EXPECT_EQ(all[251], c.lastLine);
  }
}

TEST(DataListingWriterTest, WritesEveryTextScreenInTheSameLayout) {
  // From 30000 to 40010 every line number has five digits, so a DATA line is 36 bytes
  // ("30010 data " and 8 bytes of two digits with 7 commas between, CR LF), the chars remark 15
  // ("30000 ' chars" and CR LF) and the attr remark 14.
  const struct {
    ScreenSize size;
    std::size_t lines;  // a remark and cells / 8 DATA lines for each plane
    std::size_t bytes;
    const char* attrRemark;
    const char* lastLine;
  } cases[] = {
      {{40, 25}, 2 * (125 + 1), 2 * 125 * 36 + 15 + 14, "31260 ' attr", "32510 data 00,00,00,00,00,00,00,9E"},
      {{80, 25}, 2 * (250 + 1), 2 * 250 * 36 + 15 + 14, "32510 ' attr", "35010 data 00,00,00,00,00,00,00,9E"},
      {{80, 43}, 2 * (430 + 1), 2 * 430 * 36 + 15 + 14, "34310 ' attr", "38610 data 00,00,00,00,00,00,00,9E"},
      {{80, 50}, 2 * (500 + 1), 2 * 500 * 36 + 15 + 14, "35010 ' attr", "40010 data 00,00,00,00,00,00,00,9E"},
  };
  for (const auto& c : cases) {
    // Two bytes a cell, character then attribute, as video memory holds them.
    const std::size_t cells = std::size_t{c.size.columns} * c.size.rows;
    std::vector<std::uint8_t> memory(2 * cells, 0);
    memory[0] = 0xC9;
    memory[2 * cells - 2] = 0xBC;
    memory[1] = 0x1B;
    memory[2 * cells - 1] = 0x9E;
    // Both planes view the same memory with a step of 2, the attributes starting one byte later.
    // Marking only the first and last cell shows a wrong start, step or length.
    const CellPlanes planes{c.size, {memory.data(), 2}, {memory.data() + 1, 2}};
    std::string text;
    DataListingWriter::write(text, planes, 30000);
    EXPECT_EQ(text.size(), c.bytes) << c.lastLine;
    EXPECT_EQ(listingSize(30000, cells), c.bytes) << c.lastLine;
    // stoi stops at the blank after the number, so the expected line also supplies its line
    // number.
    EXPECT_EQ(lastLineNumber(30000, cells), std::stoi(c.lastLine)) << c.lastLine;
    const std::vector<std::string> all = crLfLines(text);
    ASSERT_EQ(all.size(), c.lines);
    // Both halves have equal length, so the attribute remark opens the second: 252 / 2 = 126.
    const std::size_t attrRemark = c.lines / 2;
    EXPECT_EQ(all[0], "30000 ' chars");
    EXPECT_EQ(all[1], "30010 data C9,00,00,00,00,00,00,00");
    EXPECT_EQ(all[attrRemark - 1].substr(5), " data 00,00,00,00,00,00,00,BC");
    EXPECT_EQ(all[attrRemark], c.attrRemark);
    EXPECT_EQ(all[attrRemark + 1].substr(5), " data 1B,00,00,00,00,00,00,00");
    EXPECT_EQ(all.back(), c.lastLine);
    for (std::size_t i = 0; i < all.size(); ++i) {
      ASSERT_EQ(all[i].substr(0, 6), std::to_string(30000 + 10 * i) + " ") << "line " << i;
    }
  }
}

}  // namespace
