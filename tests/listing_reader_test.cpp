#include "formats/listing_reader.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>

#include "text_stream.hpp"

namespace {

struct Outcome {
  std::string problem;  // "" when the listing was read whole
  CellImage image;
};

Outcome readText(const std::string& text) {
  return readFromText(text, [](std::FILE* input) {
    Outcome outcome;
    outcome.image.clear();
    ListingReader::read(input, kFirstLineNumber, &outcome.image, &outcome.problem);
    return outcome;
  });
}

// The 250 DATA lines of an all-zero image with `lineEnd` after each, in cellpack's form, but
// for the lines given by number, which hold what follows the number, or are left out if that is
// empty. The remark lines 30000 and 31260 are there only when given.
std::string dataLines(const std::map<int, std::string>& given = {},
                      const std::string& lineEnd = "\r\n") {
  std::string text;
  for (int line = 30000; line <= 32510; line += 10) {
    const auto it = given.find(line);
    if (it == given.end() && (line == 30000 || line == 31260)) {
      continue;
    }
    if (it == given.end()) {
      text += std::to_string(line) + " data 00,00,00,00,00,00,00,00" + lineEnd;
    } else if (!it->second.empty()) {
      text += std::to_string(line) + it->second + lineEnd;
    }
  }
  return text;
}

std::string problemOf(const std::string& text) {
  return readText(text).problem;
}

TEST(ListingReaderTest, ReadsTheBytesIntoTheirCells) {
  const Outcome outcome = readText(dataLines({{30010, " data C9,cd,0,F,10,7f,80,FF"},
                                              {30020, " data 01,00,00,00,00,00,00,02"},
                                              {31250, " data 00,00,00,00,00,00,00,BC"},
                                              {31270, " data 1B,00,00,00,00,00,00,00"},
                                              {32510, " data 00,00,00,00,00,00,00,9E"}}));
  EXPECT_EQ(outcome.problem, "");
  const std::uint8_t first[] = {0xC9, 0xCD, 0x00, 0x0F, 0x10, 0x7F, 0x80, 0xFF};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(outcome.image.charPlane[i], first[i]) << "cell " << i;
  }
  EXPECT_EQ(outcome.image.charPlane[8], 0x01);
  EXPECT_EQ(outcome.image.charPlane[15], 0x02);
  EXPECT_EQ(outcome.image.charPlane[999], 0xBC);
  EXPECT_EQ(outcome.image.attrPlane[0], 0x1B);
  EXPECT_EQ(outcome.image.attrPlane[999], 0x9E);
}

TEST(ListingReaderTest, AcceptsTheFormsAProgramIsSavedIn) {
  const std::string line = " data 00,00,41,00,00,00,00,00";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"cellpack's listing with its remarks",
       dataLines({{30000, " ' chars"}, {30010, line}, {31260, " ' attr"}})},
      {"LF line ends", dataLines({{30010, line}}, "\n")},
      {"no line end after the last line",
       dataLines({{30010, line}, {32510, ""}}) + "32510 data 00,00,00,00,00,00,00,00"},
      {"saved as text by an interpreter",
       dataLines({{30010, " DATA 00,00,41,00,00,00,00,00"}}) + "\x1a"},
      {"merged into a program",
       "10 READ A$\r\n20 PRINT A$\r\n" + dataLines({{30010, line}}) + "40000 END\r\n\r\n"},
      {"blanks and tabs, no blank before DATA",
       dataLines({{30010, "DaTa\t0 ,\t0, 41,0,0,0,0 , 0\t "}})},
      {"blanks before the line number", "  \t" + dataLines({{30010, line}})},
      {"lines out of order", dataLines({{30010, ""}}) + "30010" + line + "\r\n"},
      {"other lines with any bytes",
       "1 \xff\x01 data zz\r\n" + dataLines({{30010, line}}) + "' 30010 data\r\n"},
      {"lines just outside the listing",
       "29999 DATA 1\r\n" + dataLines({{30010, line}}) + "32511 DATA 2\r\n32520 DATA 3\r\n"},
      {"remarks as REM, in any case",
       dataLines({{30000, " REM chars"}, {30010, line}, {31260, "rem"}})},
      {"a remark after a colon",
       dataLines({{30010, line + ":REM x"}, {30020, " data 0,0,0,0,0,0,0,0 : ' y"}})},
      {"an empty statement after a colon", dataLines({{30010, line + ":"}})},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + dataLines({{30010, line}})},
  };
  for (const auto& c : cases) {
    const Outcome outcome = readText(c.text);
    EXPECT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.image.charPlane[2], 0x41) << c.name;
  }
}

TEST(ListingReaderTest, NamesTheLineAndWhatIsWrong) {
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"", "line 30010: DATA line missing"},
      {dataLines({{30020, ""}}), "line 30020: DATA line missing"},
      {dataLines({{32510, ""}, {31270, ""}}), "line 31270: DATA line missing"},
      {dataLines() + "30010 data 00,00,00,00,00,00,00,00\r\n", "line 30010: DATA line given twice"},
      {dataLines({{30020, " data 00,00,00,00,00,00,00"}}), "line 30020: 7 items, expected 8"},
      {dataLines({{30020, " data 00,00,00,00,00,00,00,00,00"}}), "line 30020: more than 8 items"},
      {dataLines({{30020, " data 00,00,00,00,00,00,00,00,"}}), "line 30020: more than 8 items"},
      {dataLines({{30020, " data 00,00,100,00,00,00,00,00"}}),
       "line 30020: item 3 is not one or two hex digits"},
      {dataLines({{30020, " data G0,00,00,00,00,00,00,00"}}),
       "line 30020: item 1 is not one or two hex digits"},
      {dataLines({{30020, " data 00,,00,00,00,00,00,00"}}),
       "line 30020: item 2 is not one or two hex digits"},
      {dataLines({{30020, " data 00,0 0,00,00,00,00,00,00"}}),
       "line 30020: item 2 is not one or two hex digits"},
      {dataLines({{30020, " data 00,00,00,00,00,00,00,00 ' note"}}),
       "line 30020: item 8 is not one or two hex digits"},
      {dataLines({{30020, " data 00,00,00,00,00,00,00:REM x"}}), "line 30020: 7 items, expected 8"},
      {dataLines({{30020, " data 00,00,00,00,00,00,00,00:DATA 41"}}),
       "line 30020: \"DATA 41\" follows the items; only a remark may"},
      {dataLines({{30020, " data 00,00,00,00,00,00,00,00: PRINT \"a long line of text\""}}),
       "line 30020: \"PRINT \"a long line o...\" follows the items; only a remark may"},
      {dataLines({{30020, " data 00,00,00,00,00,00,00,00:\x01\xff"}}),
       "line 30020: \"??\" follows the items; only a remark may"},
      // Any other line in the listing's range would be READ by BASIC, or run.
      {"30005 DATA 41\r\n" + dataLines(), "line 30005: not part of the listing"},
      {dataLines() + "30015 ' note\r\n", "line 30015: not part of the listing"},
      {dataLines() + "32509 PRINT\r\n", "line 32509: not part of the listing"},
      {dataLines({{31260, " DATA 41"}}), "line 31260: not a remark"},
      {dataLines({{30000, ""}}) + "30000\r\n", "line 30000: not a remark"},
      {dataLines({{30020, " data"}}), "line 30020: item 1 is not one or two hex digits"},
      {dataLines({{30020, " PRINT 1"}}), "line 30020: not a DATA statement"},
      {dataLines({{30020, " DAT 00"}}), "line 30020: not a DATA statement"},
      {dataLines({{30020, " D A T A 00,00,00,00,00,00,00,00"}}),
       "line 30020: not a DATA statement"},
      {dataLines({{31260, ""}, {31270, ""}}) + "031270 data 1,2,3,4,5,6,7",
       "line 31270: 7 items, expected 8"},
      // Ctrl-Z ends the input: what follows it is not read.
      {dataLines({{32510, ""}}) + "\x1a" + "32510 data 00,00,00,00,00,00,00,00\r\n",
       "line 32510: DATA line missing"},
      {"\xff\x12\x34",
       "the program is saved in tokenized form; save it as text "
       "(SAVE \"NAME\",A) and try again"},
      {"\xfe\x12\x34",
       "the program is saved protected (SAVE \"NAME\",P), which no tool can read back; use a "
       "copy saved as text (SAVE \"NAME\",A)"},
      {"\xff\xfe" "3\0" "0\0", "the text is UTF-16; save it as ASCII or UTF-8 text and try again"},
      {"\xfe\xff" "\0" "3\0" "0", "the text is UTF-16; save it as ASCII or UTF-8 text and try again"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(problemOf(c.text), c.problem);
  }
}

TEST(ListingReaderTest, ReadsAListingNumberedFromAnotherLine) {
  std::string text = "10 RESTORE 1010\r\n";
  for (int line = 1000; line <= 3510; line += 10) {
    const bool remark = line == 1000 || line == 2260;
    text += std::to_string(line) + (remark ? " ' x" : " DATA 7,0,0,0,0,0,0,0") + "\r\n";
  }
  text += "30010 DATA 1\r\n";  // outside this listing, so another program's business
  const auto readAt = [&text](int firstLineNumber) {
    return readFromText(text, [firstLineNumber](std::FILE* input) {
      Outcome outcome;
      outcome.image.clear();
      ListingReader::read(input, firstLineNumber, &outcome.image, &outcome.problem);
      return outcome;
    });
  };
  const Outcome outcome = readAt(1000);
  EXPECT_EQ(outcome.problem, "");
  EXPECT_EQ(outcome.image.charPlane[0], 7);
  EXPECT_EQ(outcome.image.attrPlane[992], 7);
  EXPECT_EQ(readAt(30000).problem, "line 30010: 1 items, expected 8");
}

TEST(ListingReaderTest, ReportsAFailedRead) {
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  CellImage image;
  image.clear();
  std::string problem;
  EXPECT_FALSE(ListingReader::read(directory, kFirstLineNumber, &image, &problem));
  std::fclose(directory);
  EXPECT_EQ(problem, "read error: Is a directory");
}

}  // namespace
