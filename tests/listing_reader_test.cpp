#include "formats/listing/listing_reader.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>

#include "text_stream.hpp"

namespace {

struct Outcome {
  std::string problem;  // "" when the listing was read whole
  ListedScreen screen;
};

Outcome readText(const std::string& text, int firstLineNumber = kFirstLineNumber) {
  return readFromText(text, [firstLineNumber](std::FILE* input) {
    Outcome outcome;
    ListingReader::read(input, firstLineNumber, &outcome.screen, &outcome.problem);
    return outcome;
  });
}

// Where the lines of each text screen's listing stand, counted from its first line: a remark
// and a DATA line for every 8 cells of each plane, one line number every 10.
struct Layout {
  ScreenSize size;
  int attrRemark;  // (cells / 8 + 1) x 10
  int lastLine;    // (2 x (cells / 8 + 1) - 1) x 10
};
constexpr Layout k40x25{{40, 25}, 1260, 2510};
constexpr Layout k80x25{{80, 25}, 2510, 5010};
constexpr Layout k80x43{{80, 43}, 4310, 8610};
constexpr Layout k80x50{{80, 50}, 5010, 10010};

// The listing of an all-zero screen from `first`, in cellpack's form with `lineEnd` after each
// line, but for the lines given by number, which hold what follows the number, or are left out
// if that is empty.
std::string listingLines(const Layout& layout, int first,
                         const std::map<int, std::string>& given = {},
                         const std::string& lineEnd = "\r\n") {
  std::string text;
  for (int line = first; line <= first + layout.lastLine; line += 10) {
    const auto it = given.find(line);
    if (it != given.end()) {
      text += it->second.empty() ? "" : std::to_string(line) + it->second + lineEnd;
    } else if (line == first || line == first + layout.attrRemark) {
      text += std::to_string(line) + (line == first ? " ' chars" : " ' attr") + lineEnd;
    } else {
      text += std::to_string(line) + " data 00,00,00,00,00,00,00,00" + lineEnd;
    }
  }
  return text;
}

// The 40 x 25 listing from 30000.
std::string dataLines(const std::map<int, std::string>& given = {},
                      const std::string& lineEnd = "\r\n") {
  return listingLines(k40x25, 30000, given, lineEnd);
}

std::string problemOf(const std::string& text) { return readText(text).problem; }

TEST(ListingReaderTest, ReadsTheBytesIntoTheirCells) {
  const Outcome outcome = readText(dataLines({{30010, " data C9,cd,0,F,10,7f,80,FF"},
                                              {30020, " data 01,00,00,00,00,00,00,02"},
                                              {31250, " data 00,00,00,00,00,00,00,BC"},
                                              {31270, " data 1B,00,00,00,00,00,00,00"},
                                              {32510, " data 00,00,00,00,00,00,00,9E"}}));
  EXPECT_EQ(outcome.problem, "");
  const std::uint8_t first[] = {0xC9, 0xCD, 0x00, 0x0F, 0x10, 0x7F, 0x80, 0xFF};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(outcome.screen.charPlane[i], first[i]) << "cell " << i;
  }
  EXPECT_EQ(outcome.screen.size, (ScreenSize{40, 25}));
  EXPECT_EQ(outcome.screen.charPlane[8], 0x01);
  EXPECT_EQ(outcome.screen.charPlane[15], 0x02);
  EXPECT_EQ(outcome.screen.charPlane[999], 0xBC);
  EXPECT_EQ(outcome.screen.attrPlane[0], 0x1B);
  EXPECT_EQ(outcome.screen.attrPlane[999], 0x9E);
}

TEST(ListingReaderTest, AcceptsTheFormsAProgramIsSavedIn) {
  const std::string line = " data 00,00,41,00,00,00,00,00";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"cellpack's listing with its remarks",
       dataLines({{30000, " ' chars"}, {30010, line}, {31260, " ' attr"}})},
      {"without the chars remark", dataLines({{30000, ""}, {30010, line}})},
      {"remarks twice", dataLines({{30010, line}}) + "30000 ' x\r\n31260 ' y\r\n"},
      // Past 32510 the lines are another screen's, even a remark where the attribute remark
      // of a larger screen would stand.
      {"other lines past the listing's last line",
       dataLines({{30010, line}}) + "32520 PRINT\r\n33000 DATA 1\r\n35010 ' attr\r\n40010 X\r\n"},
      {"LF line ends", dataLines({{30010, line}}, "\n")},
      {"empty lines between lines", dataLines({{30010, line}}, "\r\n\r\n")},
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
      // A packed listing's first line is its remark exactly, in its last copy, as BASIC keeps.
      {"a packed remark given again as a hex one",
       "30000 REM packed screen 40 x 25\r\n" + dataLines({{30010, line}})},
      {"a remark that only starts as a packed one",
       dataLines({{30000, std::string(15, ' ') + "REM packed screen 80 x 50, no more"},
                  {30010, line}})},
      {"a remark that speaks of a packed screen",
       dataLines({{30000, " ' my packed screen"}, {30010, line}})},
  };
  for (const auto& c : cases) {
    const Outcome outcome = readText(c.text);
    EXPECT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.charPlane[2], 0x41) << c.name;
  }
}

TEST(ListingReaderTest, NamesTheLineAndWhatIsWrong) {
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"", "the input is empty"},
      {"10 PRINT\r\n", "line 30010: DATA line missing"},
      {dataLines({{31260, " DATA 41"}}), "line 31260: not a remark"},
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
      {dataLines() + "31260 DATA 41\r\n", "line 31260: not a remark"},
      {dataLines({{30000, ""}}) + "30000\r\n", "line 30000: not a remark"},
      {dataLines({{32510, ""}}) + "32510", "line 32510: not a DATA statement"},
      {dataLines({{30020, " data"}}), "line 30020: item 1 is not one or two hex digits"},
      {dataLines({{30020, " PRINT 1"}}), "line 30020: not a DATA statement"},
      {dataLines({{30020, " DAT 00"}}), "line 30020: not a DATA statement"},
      {dataLines({{30020, " D A T A 00,00,00,00,00,00,00,00"}}),
       "line 30020: not a DATA statement"},
      {dataLines({{31270, ""}}) + "031270 data 1,2,3,4,5,6,7", "line 31270: 7 items, expected 8"},
      // Ctrl-Z ends the input: what follows it is not read.
      {dataLines({{32510, ""}}) + "\x1a" + "32510 data 00,00,00,00,00,00,00,00\r\n",
       "line 32510: DATA line missing"},
      {"\xff\x12\x34",
       "the program is saved in tokenized form; save it as text "
       "(SAVE \"NAME\",A) and try again"},
      {"\xfe\x12\x34",
       "the program is saved protected (SAVE \"NAME\",P), which no tool can read back; use a "
       "copy saved as text (SAVE \"NAME\",A)"},
      {"\xff\xfe"
       "3\0"
       "0\0",
       "the text is UTF-16; save it as ASCII or UTF-8 text and try again"},
      {"\xfe\xff"
       "\0"
       "3\0"
       "0",
       "the text is UTF-16; save it as ASCII or UTF-8 text and try again"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(problemOf(c.text), c.problem);
  }
}

TEST(ListingReaderTest, RefusesALineLongerThanBasicHolds) {
  // A BASIC line holds 255 characters: its number and the blanks before it count, its line end
  // does not. A DATA line of 34 characters and ":REM " leave 216 for the remark.
  const std::string data = " data 00,00,00,00,00,00,00,00:REM ";
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {dataLines({{30010, data + std::string(216, 'x')}}), ""},
      {dataLines({{30010, data + std::string(217, 'x')}}),
       "line 30010: 256 characters, more than a BASIC line's 255"},
      {dataLines({{30010, data + std::string(216, 'x')}}, "\n"), ""},
      {" " + dataLines({{30000, ""}, {30010, data + std::string(216, 'x')}}),
       "line 30010: 256 characters, more than a BASIC line's 255"},
      {dataLines({{30010, " data 00,00,00,00,00,00,00,00:REM" + std::string(240, 'x')}}),
       "line 30010: 278 characters, more than a BASIC line's 255"},
      // The remarks too; a line given twice is refused at its copy that is too long.
      {dataLines({{30000, " '" + std::string(248, 'x')}}), ""},
      {dataLines({{31260, " '" + std::string(249, 'x')}}),
       "line 31260: 256 characters, more than a BASIC line's 255"},
      {"31270 data 0,0,0,0,0,0,0,0:'" + std::string(240, 'x') + "\r\n" + dataLines(),
       "line 31270: 268 characters, more than a BASIC line's 255"},
      // Past the listing's last line the lines are the program's.
      {dataLines() + "32520 '" + std::string(300, 'x') + "\r\n", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(problemOf(c.text), c.problem) << c.text.substr(0, 300);
  }
}

TEST(ListingReaderTest, TellsAPackedListingByItsRemarkOrItsFirstDataString) {
  // Its first DATA item is a string, which no hex listing holds: whatever its remark, or none.
  const std::string packed =
      "the listing is a packed screen, written by cellconv --packed, which only cellconv reads: "
      "cellconv GAME.BAS screen.csv";
  const std::string strings = "30010 DATA \"K<#T20\"\r\n30020 DATA \"#T07\"\r\n";
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"30000 REM packed screen 40 x 25\r\n" + strings, packed},
      {"30000 REM PACKED SCREEN 40 X 25\r\n" + strings, packed},
      {"30000 rem Packed Screen 80 x 50\r\n30010 data 00,00,00,00,00,00,00,00\r\n", packed},
      {strings, packed},
      {"10 PRINT\r\n30000 ' my screen\r\n" + strings, packed},
      {"30010 DATA  \"\r\n", packed},
      // BASIC keeps a line's last copy.
      {"30010 DATA 00,00,00,00,00,00,00,00\r\n" + strings, packed},
      {strings + "30010 DATA 00,00,00,00,00,00,00,00\r\n",
       "line 30010: item 1 is not one or two hex digits"},
      // A string elsewhere is a hex listing's fault.
      {dataLines({{30020, " data \"00\",00,00,00,00,00,00,00"}}),
       "line 30020: item 1 is not one or two hex digits"},
      {dataLines({{30010, " data 00,\"00\",00,00,00,00,00,00"}}),
       "line 30010: item 2 is not one or two hex digits"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(problemOf(c.text), c.problem) << c.text.substr(0, 80);
  }
}

TEST(ListingReaderTest, ReadsAListingNumberedFromAnotherLine) {
  std::string text = "10 RESTORE 1010\r\n";
  for (int line = 1000; line <= 3510; line += 10) {
    const bool remark = line == 1000 || line == 2260;
    text += std::to_string(line) + (remark ? " ' x" : " DATA 7,0,0,0,0,0,0,0") + "\r\n";
  }
  text += "30010 DATA 1\r\n";  // outside this listing, so another program's business
  const Outcome outcome = readText(text, 1000);
  EXPECT_EQ(outcome.problem, "");
  EXPECT_EQ(outcome.screen.charPlane[0], 7);
  EXPECT_EQ(outcome.screen.attrPlane[992], 7);
  EXPECT_EQ(readText(text).problem, "line 30010: 1 items, expected 8");
}

TEST(ListingReaderTest, TheFirstLineToHoldAnAttrRemarkTellsTheSize) {
  const struct {
    const char* name;
    std::string text;
    ScreenSize size;
  } cases[] = {
      // Where a smaller screen's attribute remark would stand, a larger one has a DATA line.
      {"80 x 50", listingLines(k80x50, 30000), {80, 50}},
      {"a REM at 34310", listingLines(k80x43, 30000, {{34310, " REM"}}), {80, 43}},
      // A remark there makes the smaller screen's listing, and the larger one's lines past it
      // are another program's.
      {"a remark at 31260 and 32510 a DATA line",
       listingLines(k80x25, 30000, {{31260, " ' attr"}, {32510, " data 0,0,0,0,0,0,0,0"}}),
       {40, 25}},
      {"a remark at 34310 and 35010 a DATA line",
       listingLines(k80x50, 30000, {{34310, "' attr"}, {35010, " data 0,0,0,0,0,0,0,0"}}),
       {80, 43}},
  };
  for (const auto& c : cases) {
    const Outcome outcome = readText(c.text);
    EXPECT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size, c.size) << c.name;
  }
}

TEST(ListingReaderTest, ReadsEachOfTwoScreensFromItsOwnFirstLine) {
  // A 40 x 25 screen at 30000 and an 80 x 25 one at 40000, which lies inside the lines that an
  // 80 x 50 listing from 30000 would take.
  const std::string program =
      "10 RESTORE 30010\r\n" +
      listingLines(k40x25, 30000, {{30010, " data 41,00,00,00,00,00,00,00"}}) +
      listingLines(k80x25, 40000, {{40010, " data 42,00,00,00,00,00,00,00"}}) + "50000 END\r\n";
  const Outcome small = readText(program, 30000);
  EXPECT_EQ(small.problem, "");
  EXPECT_EQ(small.screen.size, (ScreenSize{40, 25}));
  EXPECT_EQ(small.screen.charPlane[0], 0x41);
  const Outcome wide = readText(program, 40000);
  EXPECT_EQ(wide.problem, "");
  EXPECT_EQ(wide.screen.size, (ScreenSize{80, 25}));
  EXPECT_EQ(wide.screen.charPlane[0], 0x42);
}

TEST(ListingReaderTest, JudgesTheLinesOfTheListingOfItsSize) {
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      // Lines that only a larger screen's listing would take come first, and are ignored.
      {"33005 DATA 1\r\n32520 PRINT\r\n" + dataLines({{30020, " data 1"}}),
       "line 30020: 1 items, expected 8"},
      {listingLines(k80x25, 30000) + "31005 PRINT\r\n", "line 31005: not part of the listing"},
      {listingLines(k80x25, 30000, {{33000, " PRINT"}}), "line 33000: not a DATA statement"},
      {listingLines(k80x25, 30000, {{31250, " ' note"}}), "line 31250: not a DATA statement"},
      // A remark at 31260 makes a 40 x 25 listing, whose last DATA line 32510 then is not.
      {listingLines(k80x25, 30000, {{31260, " ' note"}}), "line 32510: not a DATA statement"},
      {listingLines(k80x25, 30000) + "35000 DATA 1\r\n", "line 35000: DATA line given twice"},
      {listingLines(k80x50, 30000) + "40005 ' x\r\n", "line 40005: not part of the listing"},
      {listingLines(k80x50, 30000, {{35010, " DATA 41"}}) + "35010 ' attr\r\n",
       "line 35010: not a remark"},
      // The first problem in the input is told, in the lines of the listing's size.
      {"34000 X\r\n" + listingLines(k80x43, 30000, {{30020, " data 1"}}),
       "line 34000: not a DATA statement"},
      {listingLines(k80x43, 30000, {{38610, " data 0,0"}}) + "38620 X\r\n",
       "line 38610: 2 items, expected 8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(problemOf(c.text), c.problem);
  }
}

TEST(ListingReaderTest, NamesTheFirstLineMissing) {
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {listingLines(k80x25, 30000, {{31260, ""}}), "line 31260: DATA line missing"},
      {listingLines(k80x43, 30000, {{34300, ""}, {38610, ""}}), "line 34300: DATA line missing"},
      {listingLines(k80x50, 30000, {{40010, ""}}), "line 40010: DATA line missing"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(problemOf(c.text), c.problem);
  }
  EXPECT_EQ(readText(listingLines(k80x50, 1000, {{1010, ""}}), 1000).problem,
            "line 1010: DATA line missing");
  EXPECT_EQ(readText("10 PRINT\r\n", 1000).problem, "line 1010: DATA line missing");
}

TEST(ListingReaderTest, ReadsEveryTextScreenWithOrWithoutItsRemarks) {
  for (const Layout& layout : {k40x25, k80x25, k80x43, k80x50}) {
    for (const int first : {30000, 0, 55000}) {
      const int attrRemark = first + layout.attrRemark;
      const int last = first + layout.lastLine;
      const std::map<int, std::string> data = {{first + 10, " data C9,00,00,00,00,00,00,00"},
                                               {attrRemark - 10, " data 00,00,00,00,00,00,00,BC"},
                                               {attrRemark + 10, " data 1B,00,00,00,00,00,00,00"},
                                               {last, " data 00,00,00,00,00,00,00,9E"}};
      const struct {
        const char* name;
        std::map<int, std::string> remarks;
        std::string after;  // the program's own lines past the listing
      } shapes[] = {
          {"its remarks", {}, ""},
          {"no remarks", {{first, ""}, {attrRemark, ""}}, ""},
          {"no chars remark", {{first, ""}}, ""},
          {"no attr remark", {{attrRemark, ""}}, ""},
          {"no attr remark, REM chars", {{first, " REM"}, {attrRemark, ""}}, ""},
          {"no remarks, then the program",
           {{first, ""}, {attrRemark, ""}},
           std::to_string(last + 10) + " PRINT\r\n" + std::to_string(last + 20) + " DATA 1\r\n"},
      };
      for (const auto& shape : shapes) {
        std::map<int, std::string> given = data;
        given.insert(shape.remarks.begin(), shape.remarks.end());
        const Outcome outcome = readText(listingLines(layout, first, given) + shape.after, first);
        const std::string name = std::to_string(layout.size.columns) + " x " +
                                 std::to_string(layout.size.rows) + " from " +
                                 std::to_string(first) + ", " + shape.name;
        ASSERT_EQ(outcome.problem, "") << name;
        EXPECT_EQ(outcome.screen.size, layout.size) << name;
        const std::size_t lastCell = std::size_t{layout.size.columns} * layout.size.rows - 1;
        EXPECT_EQ(outcome.screen.charPlane[0], 0xC9) << name;
        EXPECT_EQ(outcome.screen.charPlane[lastCell], 0xBC) << name;
        EXPECT_EQ(outcome.screen.attrPlane[0], 0x1B) << name;
        EXPECT_EQ(outcome.screen.attrPlane[lastCell], 0x9E) << name;
      }
    }
  }
}

// `given` with the lines from `from` to `to` left out.
std::map<int, std::string> leavingOut(std::map<int, std::string> given, int from, int to) {
  for (int line = from; line <= to; line += 10) {
    given.emplace(line, "");
  }
  return given;
}

TEST(ListingReaderTest, WithoutRemarksNamesWhatIsMissingOrUnclear) {
  // The listings without their remarks.
  const auto bare = [](const Layout& layout, std::map<int, std::string> given = {}) {
    given.emplace(30000, "");
    given.emplace(30000 + layout.attrRemark, "");
    return listingLines(layout, 30000, given);
  };
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      // A DATA line deleted by hand: every size that could be meant lacks it.
      {bare(k40x25, {{30500, ""}}), "line 30500: DATA line missing"},
      {bare(k40x25, {{32000, ""}}) + "32520 PRINT\r\n", "line 32000: DATA line missing"},
      {bare(k40x25, {{32510, ""}}), "line 32510: DATA line missing"},
      {bare(k80x25, {{33000, ""}}), "line 33000: DATA line missing"},
      {bare(k80x25, {{35010, ""}}), "line 35010: DATA line missing"},
      {bare(k80x50, {{40010, ""}}), "line 40010: DATA line missing"},
      {bare(k40x25, {{30500, ""}, {32000, ""}}), "line 30500: DATA line missing"},
      {bare(k40x25) + "30010 data 00,00,00,00,00,00,00,00\r\n",
       "line 30010: DATA line given twice"},
      {bare(k80x43, {{30020, " data 1"}}), "line 30020: 1 items, expected 8"},
      // A statement where the attribute remark would stand is never skipped.
      {bare(k40x25, {{31260, " DATA 41"}}), "line 31260: not a remark"},
      {bare(k40x25, {{31260, " PRINT"}}), "line 31260: not a remark"},
      // The larger listing, damaged, rather than the smaller one followed by lines in its shape.
      {bare(k80x25, {{31260, ""}}), "line 31260: DATA line missing"},
      {listingLines(k80x50, 30000, {{35010, " data 0,0,0,0,0,0,0,0"}}), "line 35010: not a remark"},
      // The 40 x 25 listing without its last DATA line and 125 lines after it, or the 80 x 25
      // one without its DATA line 31260 and its last 125: as much is amiss either way.
      {bare(k80x25, leavingOut({{31260, ""}}, 33770, 35010)),
       "without its ' attr remark the listing's size is unclear: as 40 x 25, line 32510: DATA "
       "line missing; as 80 x 25, line 31260: DATA line missing"},
      // The 80 x 25 listing with a DATA line where its attribute remark stands, less its last
      // 125 lines: as 40 x 25, 31260 is no remark and 125 lines follow the last; as 80 x 25,
      // 32510 is no remark and 125 lines are missing. Each size's own last line is its own.
      {bare(k80x25, leavingOut({{32510, " data 0,0,0,0,0,0,0,0"}}, 33770, 35010)),
       "without its ' attr remark the listing's size is unclear: as 40 x 25, line 31260: not a "
       "remark; as 80 x 25, line 32510: not a remark"},
      // Three sizes leave 306 lines amiss each (40 x 25: 30100 and the 305 lines past 32510;
      // 80 x 25: 32510, 30100, 125 lines missing and 179 past 35010; 80 x 43: 30100 and 305
      // lines missing), and the middle one finds another fault first: each is told.
      {"32510 data 0,0,0,0,0,0,0,0\r\n" +
           listingLines(k80x43, 30000,
                        leavingOut(leavingOut({{30000, ""},
                                               {30100, " PRINT"},
                                               {31260, ""},
                                               {32510, ""},
                                               {34310, ""}},
                                              32520, 33740),
                                   35020, 36820)),
       "without its ' attr remark the listing's size is unclear: as 40 x 25, line 30100: not a "
       "DATA statement; as 80 x 25, line 32510: not a remark; as 80 x 43, line 30100: not a "
       "DATA statement"},
      // A remark, where there is one, tells the size, and the DATA lines must agree with it.
      {bare(k40x25, {{32510, " ' attr"}}), "line 31260: DATA line missing"},
      {bare(k80x25, {{34310, " REM"}}), "line 32510: DATA line missing"},
      {bare(k80x25, {{30000, " ' chars"}, {31260, " ' attr"}, {32510, " data 0,0,0,0,0,0,0"}}),
       "line 32510: 7 items, expected 8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(problemOf(c.text), c.problem);
  }
}

TEST(ListingReaderTest, RefusesAListingThatWouldPassTheLastLineNumber) {
  // An 80 x 43 listing from 60000 would end at 68610; only a text that no BASIC program could
  // be saved as holds it.
  EXPECT_EQ(readText(listingLines(k80x43, 60000), 60000).problem,
            "the listing of the 80 x 43 screen from line 60000 would end at line 68610, past "
            "65529, BASIC's largest line number");
  EXPECT_EQ(readText(listingLines(k80x25, 60519), 60519).problem, "");  // ends at 65529
}

TEST(ListingReaderTest, ReportsAFailedRead) {
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  ListedScreen screen;
  std::string problem;
  EXPECT_FALSE(ListingReader::read(directory, kFirstLineNumber, &screen, &problem));
  std::fclose(directory);
  EXPECT_EQ(problem, "read error: Is a directory");
}

}  // namespace
