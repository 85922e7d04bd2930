/*
 * Checks the BSAVE form of a text page: a 7-byte header, the cells and a closing Ctrl-Z. Written
 * bytes are compared at fixed offsets, while the reading cases pair a header with cell bytes that
 * may not match it and with the user's options. The reader must take length, segment and offset
 * from the header and refuse what cannot be a text page. Where a read succeeds, the first cell of
 * row 1 shows which width was used.
 */
#include "formats/memory/bsave_format.hpp"

#include <gtest/gtest.h>

#include <string>

#include "picture_input.hpp"

namespace {

ReadOutcome readBsaveBytes(const std::string& bytes, ConversionOptions options = {}) {
  return readPicture(bytes, options,
                     [&options](const InputFile& input, Picture* picture, std::string* problem) {
                       // Only the size and the columns go to readBsave; the `at` position is seen
                       // by readPicture alone.
                       return readBsave(input, options.size, options.columns, picture, problem);
                     });
}

// Builds the 7 header bytes: FD, then segment, offset and length, each low byte first, so a length
// of 2000 (0x7D0) becomes D0 07. The length is independent of the data added later, which lets a
// case promise more bytes than it holds.
std::string header(unsigned length, unsigned segment = 0xB800, unsigned offset = 0) {
  return std::string("\xfd") + static_cast<char>(segment & 0xFF) + static_cast<char>(segment >> 8) +
         static_cast<char>(offset & 0xFF) + static_cast<char>(offset >> 8) +
         static_cast<char>(length & 0xFF) + static_cast<char>(length >> 8);
}

TEST(BsaveFormatTest, WritesATextPageAsBasicSavesIt) {
  Screen screen;

  setCell(screen, 0, 'H', 0x4E);
  setCell(screen, 999, 0xDB, 0);
  const std::string bsave = writtenBy(writeBsave, screen);
  // 7 bytes of header, 2000 of cells and the Ctrl-Z.
  ASSERT_EQ(bsave.size(), 2008U);
  EXPECT_EQ(bsave.substr(0, 7), std::string("\xfd\x00\xb8\x00\x00\xd0\x07", 7));
  EXPECT_EQ(bsave.substr(7, 2), "H\x4e");
  EXPECT_EQ(bsave[7 + 1998], '\xdb');
  EXPECT_EQ(bsave[2007], '\x1a');
}

TEST(BsaveFormatTest, ReadsTheCellsTheHeaderGives) {
  ConversionOptions eighty;
  eighty.columns = 80;
  eighty.at = CellPosition{};
  ConversionOptions eightyWhole;
  eightyWhole.columns = 80;
  ConversionOptions fortyWide;
  fortyWide.columns = 40;
  // 80 + 2 + 1918 = 2000 bytes, with "ab" as cell 40. At 40 columns row 1 starts at byte 80 and
  // reads 61/62; at 80 columns it starts at byte 160, among the dots, and reads 2E/2E.
  const std::string page = std::string(80, '.') + "ab" + std::string(1918, '.');
  const struct {
    const char* name;
    std::string bytes;
    ConversionOptions options;
    const char* rowOne;
    const char* problem;
  } cases[] = {
      {"a 40-column page", header(2000) + page + "\x1a", {}, "61/62", ""},
      {"without the final Ctrl-Z", header(2000) + page, {}, "61/62", ""},
      {"an odd length: the last byte is no cell", header(2001) + page + "x", {}, "61/62", ""},
      {"80 columns", header(320) + std::string(160, '.') + "ab" + std::string(158, '.'), eighty,
       "61/62", ""},
      {"a length past the end", header(2000) + std::string(100, '.'), {}, "",
       "the BSAVE header gives 2000 bytes, but only 100 follow it"},
      {"one byte short", header(2000) + page.substr(1), {}, "",
       "the BSAVE header gives 2000 bytes, but only 1999 follow it"},
      {"80 columns given for a 40 x 50 page", header(4000) + page + page, eightyWhole, "2E/2E", ""},
      {"a 40 x 50 page as the user says", header(4000) + page + page, fortyWide, "61/62", ""},
      {"a monochrome page", header(2000, 0xB000) + page, {}, "61/62", ""},
      {"memory that is no text page", header(2000, 0xA000) + page, {}, "",
       "the BSAVE file holds memory from segment A000, not a text screen (segment B800, or B000 "
       "for monochrome)"},
      {"a length of 0", header(0) + "\x1a", {}, "",
       "the BSAVE header gives a length of 0 bytes, too short for a cell"},
      {"an 80 x 25 page", header(4000) + page + page, {}, "2E/2E", ""},
      {"not BSAVE", std::string("\x00\x00\xb8\x00\x00\xd0\x07", 7), {}, "",
       "not a BSAVE file: it does not start with the byte FD"},
      {"cut in its header", "\xfd\x00", {}, "", "the file ends within its 7-byte BSAVE header"},
      {"a length of 1", header(1) + "x\x1a", {}, "",
       "the BSAVE header gives a length of 1 byte, too short for a cell"},
      {"an odd length, then Ctrl-Z", header(2001) + page + "x\x1a", {}, "61/62", ""},
      // Saved from an odd offset, each character would be read as an attribute.
      {"saved from offset 1", header(2000, 0xB800, 1) + page, {}, "",
       "the BSAVE file holds memory from offset 0001 of segment B800, not the text page from its "
       "start (offset 0000)"},
      {"saved from row 1 of a monochrome page", header(2000, 0xB000, 160) + page, {}, "",
       "the BSAVE file holds memory from offset 00A0 of segment B000, not the text page from its "
       "start (offset 0000)"},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readBsaveBytes(c.bytes, c.options);
    EXPECT_EQ(outcome.problem, c.problem) << c.name;
    if (outcome.problem.empty()) {
      EXPECT_EQ(cellAt(outcome.screen, 0, 1), c.rowOne) << c.name;
    }
  }
}

}  // namespace
