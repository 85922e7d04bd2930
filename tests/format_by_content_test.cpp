/*
 * Checks that file contents are recognised from their first bytes, without a path or extension.
 * Tables hand formatByContent a head and, where known, the whole file's size, then compare the
 * name and format it returns, or expect no result. Signatures, bitmap headers and the shape of
 * plain text are tested in turn; the bitmap test also holds the header functions to the same
 * answers, and the last test covers a head that ends before its file.
 */
#include "convert/format_by_content.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picture/picture_header.hpp"
#include "picture_bytes.hpp"
#include "test_input.hpp"

namespace {

using namespace std::string_literals;

// An ArtWorx file's start: the version, a palette of 64 levels of 0-63, and a font.
std::string artworxStart(char version, char level) {
  // The parts before the cells take 1 + 192 + 4096 = 4289 bytes, and "Ax" is one cell, character
  // and attribute, which makes 4291. A size of 4290 leaves half a cell and is refused below.
  return std::string(1, version) + std::string(192, level) + std::string(4096, '\0') + "Ax";
}

// A program as pcbasic's SAVE "P" writes 10 PRINT "HI", 20 DATA 1,2,3, 30 END.
const std::string kTokenized =
    "\xFF\x79\x12\x0A\x00\x91\x20\x22\x48\x49\x22\x00\x85\x12\x14\x00\x84\x20\x31\x2C\x32\x2C\x33"
    "\x00\x8B\x12\x1E\x00\x81\x00\x00\x00\x1A"s;

// The same with 97 H's to print, as pcbasic writes it: each line's address 0x5F further on.
const std::string kTokenizedAtD8 = "\xFF\xD8\x12\x0A\x00\x91\x20\x22"s + std::string(97, 'H') +
                                   "\x22\x00\xE4\x12\x14\x00\x84\x20\x31\x2C\x32\x2C\x33"
                                   "\x00\xEA\x12\x1E\x00\x81\x00\x00\x00\x1A"s;

// Near misses that differ in one detail show that each detail counts. For BMP, a 14-byte file
// header and a 40-byte bitmap header put the pixels at 54 (0x36) at the earliest, so 0x35 is
// refused; the size field 0x3A, 58, does not fit a file of 59 bytes, but a field of 0 is accepted.
TEST(FormatByContentTest, KnowsTheFilesThatSayWhatTheyAre) {
  // In a tokenized program each line starts with an address, low byte first, which must grow by
  // that line's own length. After 0x1279, a second line of 6 bytes must say 0x127F, so 0x1280 is
  // refused. The two cases after that one keep 0x127F and fail on the line number alone: 9 after
  // 10, then 10 after 10.
  const struct {
    const char* name;
    // Heads with NUL bytes inside need the s suffix: from a plain char pointer the string would
    // end at the first NUL. The literals are split after \x04 because a hex escape takes in every
    // hex digit that follows, such as the 1 of "1.4".
    std::string head;
    // The whole file's size, not the head's; nullopt when unknown. The BSAVE cases announce 0x07D0
    // = 2000 bytes after a 7-byte header, so 2007 fits, 2008 leaves room for the Ctrl-Z, and 2009
    // is refused.
    std::optional<std::uint64_t> size;
    std::string_view holds;  // "" for nothing plain
    // Empty for two reasons: nothing was recognised, or the contents have a name but no format, as
    // with a ZIP archive. The name in holds tells them apart.
    std::optional<Format> format;
  } cases[] = {
      {"XBin", "XBIN\x1A\x50\x00\x01\x00\x10\x00"s, std::nullopt, "an XBin picture", Format::kXbin},
      {"XBin without its Ctrl-Z", "XBIN \x50\x00"s, std::nullopt, "", std::nullopt},
      {"TundraDraw", "\x18TUNDRA24\x01"s, std::nullopt, "a TundraDraw picture", Format::kTnd},
      {"iCE Draw 1.4", "\x04" "1.4\0\0\0\0O\0\0\0"s, std::nullopt, "an iCE Draw picture",
       Format::kIdf},
      {"iCE Draw 1.3", "\x04" "1.3"s, std::nullopt, "an iCE Draw picture", Format::kIdf},
      {"iCE Draw 1.5", "\x04" "1.5"s, std::nullopt, "", std::nullopt},
      {"ArtWorx", artworxStart('\x01', '\x3F'), std::nullopt, "an ArtWorx picture",
       Format::kAdf},
      {"ArtWorx, a level over 63", artworxStart('\x01', '\x40'), std::nullopt, "",
       std::nullopt},
      {"ArtWorx, version 2", artworxStart('\x02', '\x2A'), std::nullopt, "", std::nullopt},
      {"ArtWorx, no cell after the font", artworxStart('\x01', '\x2A'), 4290, "",
       std::nullopt},
      {"ArtWorx, one cell after the font", artworxStart('\x01', '\x2A'), 4291,
       "an ArtWorx picture", Format::kAdf},
      {"BSAVE, with BASIC's Ctrl-Z", "\xFD\x00\xB8\x00\x00\xD0\x07"s, 2008, "a BSAVE image",
       Format::kBsave},
      {"BSAVE, without", "\xFD\x00\xB8\x00\x00\xD0\x07"s, 2007, "a BSAVE image", Format::kBsave},
      {"BSAVE, monochrome", "\xFD\x00\xB0\x00\x00\xA0\x0F"s, std::nullopt, "a BSAVE image",
       Format::kBsave},
      {"BSAVE, longer than it says", "\xFD\x00\xB8\x00\x00\xD0\x07"s, 2009, "", std::nullopt},
      {"BSAVE of another segment", "\xFD\x00\xA0\x00\x00\xD0\x07"s, 2008, "", std::nullopt},
      {"BSAVE from another offset", "\xFD\x00\xB8\x10\x00\xD0\x07"s, 2008, "", std::nullopt},
      {"BSAVE of no bytes", "\xFD\x00\xB8\x00\x00\x00\x00"s, 7, "", std::nullopt},
      {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, std::nullopt, "a PNG picture",
       Format::kPicture},
      {"JPEG", "\xFF\xD8\xFF\xE0"s, std::nullopt, "a JPEG picture", Format::kPicture},
      {"GIF", "GIF89a\x10\x00"s, std::nullopt, "a GIF picture", Format::kPicture},
      {"GIF, older", "GIF87a"s, std::nullopt, "a GIF picture", Format::kPicture},
      // "BM", the file's size, two words of 0, the pixels' offset, the bitmap header's size.
      {"BMP", "BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0"s, 58, "a BMP picture",
       Format::kPicture},
      {"BMP, its size left 0", "BM\0\0\0\0\0\0\0\0\x1A\0\0\0\x0C\0\0\0"s, 32,
       "a BMP picture", Format::kPicture},
      {"BMP, another size than the file's", "BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0"s,
       59, "", std::nullopt},
      {"BMP, a header of no version's size", "BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x29\0\0\0"s,
       58, "", std::nullopt},
      {"BMP, its pixels inside the headers", "BM\x3A\0\0\0\0\0\0\0\x35\0\0\0\x28\0\0\0"s,
       58, "", std::nullopt},
      {"B and M on a cell", "BM\x3A\0\0\0\x01\0\0\0\x36\0\0\0\x28\0\0\0"s, 58, "",
       std::nullopt},
      {"ZIP", "PK\x03\x04\x14\x00"s, std::nullopt, "a ZIP archive", std::nullopt},
      {"empty ZIP", "PK\x05\x06"s, std::nullopt, "a ZIP archive", std::nullopt},
      {"PDF", "%PDF-1.7\n"s, std::nullopt, "a PDF document", std::nullopt},
      {"Word", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0"s, std::nullopt,
       "an OLE document (a Word .doc, say)", std::nullopt},
      {"tokenized program", kTokenized, kTokenized.size(),
       "a BASIC program saved in tokenized form", std::nullopt},
      // Its first line 95 bytes longer, so that the second is at 0x12D8: 0xFF, 0xD8, then
      // 0x12, not JPEG's third byte, 0xFF.
      {"tokenized program starting 0xFF 0xD8", kTokenizedAtD8, kTokenizedAtD8.size(),
       "a BASIC program saved in tokenized form", std::nullopt},
      // A second line whose address is a byte off its length: a picture's cells, say.
      {"0xFF, then not a program", "\xFF\x79\x12\x0A\x00\x91\x00\x80\x12\x14\x00\x84\x00"s,
       std::nullopt, "", std::nullopt},
      {"0xFF, then lines out of order", "\xFF\x79\x12\x0A\x00\x91\x00\x7F\x12\x09\x00\x84\x00"s,
       std::nullopt, "", std::nullopt},
      {"0xFF, then a line number repeated",
       "\xFF\x79\x12\x0A\x00\x91\x00\x7F\x12\x0A\x00\x84\x00"s, std::nullopt, "",
       std::nullopt},
      {"ANSI", "\x1B[0;1;33mHello\r\n\x1A"s, std::nullopt, "", std::nullopt},
      {"empty", "", 0, "", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Content> content = formatByContent(c.head, c.size);
    EXPECT_EQ(content ? content->name : "", c.holds) << c.name;
    EXPECT_EQ(content ? content->format : std::nullopt, c.format) << c.name;
  }
}

// Puts each size through recognition and reading alike, so that the two cannot drift apart: 52
// must be known as a BMP and still be refused by readPictureHeader.
TEST(FormatByContentTest, KnowsABmpByEveryHeaderVersionAndReadsThoseLibgdReads) {
  // The versions of the bitmap header, by their sizes: OS/2 1.x's 12, OS/2 2.x's 16 and 64,
  // Windows 3.x's 40, the 52 and 56 with colour masks, Windows 4's 108 and 5's 124 are BMPs by
  // their bytes; libgd reads all but the 16, 52 and 56, which the header reader refuses, naming
  // the size. Sizes of no version are neither.
  const struct {
    std::uint32_t headerSize;
    bool known;
    bool read;
  } cases[] = {
      {12, true, true},   {16, true, false},  {40, true, true},    {52, true, false},
      {56, true, false},  {64, true, true},   {108, true, true},   {124, true, true},
      {41, false, false}, {100, false, false}, {128, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isBmpHeader(c.headerSize), c.known) << c.headerSize;
    EXPECT_EQ(isReadableBmpHeader(c.headerSize), c.read) << c.headerSize;
    // Width and height differ, so swapping them would fail the checks below.
    const std::string bmp = bmpOf(3, 2, std::vector<Pixel>(6, vga(4)), c.headerSize);
    const std::optional<Content> content = formatByContent(bmp, bmp.size());
    EXPECT_EQ(content ? content->name : "", c.known ? "a BMP picture" : "") << c.headerSize;
    PictureHeader header;
    std::string error;
    EXPECT_EQ(readPictureHeader(bmp, &header, &error), c.read) << c.headerSize << ": " << error;
    if (c.read) {
      EXPECT_EQ(header.width, 3U) << c.headerSize;
      EXPECT_EQ(header.height, 2U) << c.headerSize;
    } else {
      // Known sizes that are not read and sizes of no version get the same message, so 52 and 41
      // differ here only in the number.
      EXPECT_EQ(error, "the BMP picture has a bitmap header of " + std::to_string(c.headerSize) +
                           " bytes, of no version cellconv reads")
          << c.headerSize;
    }
  }
}

// A listing needs more than one line, rising numbers up to 65529 and a DATA statement, in either
// letter case. Limits are tried from both sides: 65529 against 65530, and 1000 values against 999.
// Blank lines, a byte-order mark and a final Ctrl-Z do not spoil a match.
TEST(FormatByContentTest, KnowsAProgramAndValuesByTheShapeOfTheirWholeText) {
  const std::string values = commaSeparated({{0, " 12"}, {1, "-3"}, {2, "+7"}}, 3000, "\r\n");
  const struct {
    const char* name;
    std::string text;
    std::string_view holds;  // "" for ordinary text
  } cases[] = {
      {"a listing", "30000 ' chars\r\n30010 data C9,CD\r\n", "a BASIC program"},
      {"as an interpreter saves it", "10 CLS\r\n30010 DATA C9,CD\r\n\x1A", "a BASIC program"},
      {"crunched, with a byte-order mark", "\xEF\xBB\xBF" "10CLS:GOSUB 20\n20DATA\"AB\"\n",
       "a BASIC program"},
      {"blank lines and blanks before the numbers", "\n  10 REM\n\n\t20 data 1,2\n",
       "a BASIC program"},
      {"a remark against its number", "30000'chars\r\n30010 DATA C9,CD\r\n", "a BASIC program"},
      {"BASIC's last line number", "10 DATA 1,2\r\n65529 END\r\n", "a BASIC program"},
      {"no DATA", "10 CLS\r\n20 END\r\n", ""},
      {"numbered notes, one on data", "1 Data sheet\r\n2 Results\r\n", ""},
      {"one line", "30010 DATA C9,CD\r\n", ""},
      {"a numbered list of notes", "1 Dates and places\n2 Names\n", ""},
      {"numbers out of order", "20 DATA 1,2\r\n10 DATA 2,3\r\n", ""},
      {"a number repeated", "10 DATA 1,2\r\n10 DATA 2,3\r\n", ""},
      {"a line without a number", "10 DATA 1,2\r\nDATA 2,3\r\n", ""},
      {"a number past BASIC's last", "10 DATA 1,2\r\n65530 DATA 2,3\r\n", ""},
      {"a digit after a comma", "10,DATA 1,2\r\n20 DATA 2,3\r\n", ""},
      {"an escape sequence", "10 DATA 1,2\r\n20 \x1B[1mDATA 2,3\r\n", ""},
      {"the values of a screen", values, "comma-separated values"},
      {"the values, one too few", commaSeparated({}, 999), ""},
      {"values a line at a time", commaSeparated({}, 1000, "\n"), "comma-separated values"},
      {"values and a word", commaSeparated({}, 3000) + ",x", ""},
      {"values, then what follows a Ctrl-Z", commaSeparated({}, 3000) + "\x1A" "SAUCE00",
       "comma-separated values"},
  };
  for (const auto& c : cases) {
    const std::optional<Content> content = formatByContent(c.text, c.text.size());
    EXPECT_EQ(content ? content->name : "", c.holds) << c.name;
    if (content) {
      EXPECT_TRUE(content->text) << c.name;
      // The table names only two kinds of content, so the format follows from holds and needs no
      // column of its own.
      EXPECT_EQ(content->format, c.holds == "comma-separated values" ? Format::kValues
                                                                      : Format::kListing)
          << c.name;
    }
  }
}

// The final 3 could be the start of a line number such as 30. While more may follow, only the two
// complete lines count, and they make a listing.
TEST(FormatByContentTest, JudgesTheTextOfAFileLongerThanItsHeadByItsWholeLines) {
  // The head cuts the third line short: what it holds of it is not judged.
  const std::string head = "10 CLS\r\n20 DATA 1,2\r\n3";
  EXPECT_EQ(formatByContent(head, head.size() + 100)->format, Format::kListing);
  // With the size equal to the head's, the 3 is a complete last line, with no statement after it
  // and a number below 20.
  EXPECT_FALSE(formatByContent(head, head.size())) << "the whole file ends in a bare number";
  // An unknown size is treated like a larger one, since the head may be cut short.
  EXPECT_EQ(formatByContent(head, std::nullopt)->format, Format::kListing);
}

}  // namespace
