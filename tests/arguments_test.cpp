/*
 * Checks how a command line is turned into formats, options and error text. Each case goes through
 * parse(), which builds an argument array as main() would get it, runs parseArguments() on it and
 * hands back both the filled-in Arguments and the problem text. The first three tests cover
 * accepted command lines and the last covers refused ones, mostly as tables whose words are used
 * to name a failing row. Nothing is opened or converted, so the file names matter only as text.
 */
#include "convert/arguments.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// What one run of the parser left behind. Both parts are kept together so that a test can check
// that nothing was refused before it relies on the values.
struct Parsed {
  // Empty when the command line was accepted; the accepting tests compare it with "".
  std::string problem;
  Arguments arguments;
};

// Takes the words by value because it puts the program name in front of them. The parser therefore
// sees an argc of at least 1, even for the case with no words at all.
Parsed parse(std::vector<const char*> words) {
  words.insert(words.begin(), "cellconv");
  Parsed parsed;
  // The returned result is not looked at: success or failure is judged from the problem text
  // alone. Unlike main()'s argv, this array has no null pointer after its last word, so the parser
  // must stop by the count.
  parseArguments(static_cast<int>(words.size()), words.data(), &parsed.arguments, &parsed.problem);
  return parsed;
}

// An extension counts in either case ("GAME.Bas" is a listing), but the output name is kept as
// typed. --from and --to win over the extension, and "-" needs them because it has none. With
// neither an OUTPUT nor --to, the target is the terminal format and the output name stays empty.
// After "--", a word starting with a dash is a file name.
TEST(ArgumentsTest, DecidesFormatsFromExtensionsUnlessTold) {
  const struct {
    std::vector<const char*> words;
    Format from;
    Format to;
    const char* output;
  } cases[] = {
      {{"title.ans", "TITLE.BAS"}, Format::kAnsi, Format::kListing, "TITLE.BAS"},
      {{"GAME.Bas", "title.XB"}, Format::kListing, Format::kXbin, "title.XB"},
      {{"a.xbin", "b.bsv"}, Format::kXbin, Format::kBsave, "b.bsv"},
      {{"a.BIN", "b.png"}, Format::kBin, Format::kPng, "b.png"},
      {{"screen.csv"}, Format::kValues, Format::kTerm, ""},
      {{"--from", "bin", "-", "--to=values", "-"}, Format::kBin, Format::kValues, "-"},
      {{"--from=ansi", "art.txt", "--to", "bsave", "out.dat"}, Format::kAnsi, Format::kBsave,
       "out.dat"},
      {{"--to", "bin", "screen.csv"}, Format::kValues, Format::kBin, ""},
      {{"--", "-odd.csv"}, Format::kValues, Format::kTerm, ""},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.words);
    EXPECT_EQ(parsed.problem, "") << c.words[0];
    EXPECT_EQ(parsed.arguments.from, c.from) << c.words[0];
    EXPECT_EQ(parsed.arguments.to, c.to) << c.words[0];
    EXPECT_EQ(parsed.arguments.output, c.output) << c.words[0];
  }
}

// Mixes the two ways of giving a value, "--at 40,3" and "--size=80x43", and puts the valueless
// --ice before another option, which must not be swallowed as its value.
TEST(ArgumentsTest, ReadsTheOptionsValues) {
  const Parsed parsed =
      parse({"--at", "40,3", "--size=80x43", "--columns=160", "--ice", "--line", "1000", "big.ans",
             "a.bas"});
  ASSERT_EQ(parsed.problem, "");
  const ConversionOptions& options = parsed.arguments.options;
  // Stops the test here if --at was not stored, since the next two lines read through the
  // optional, which is undefined when it is empty.
  ASSERT_TRUE(options.at.has_value());
  EXPECT_EQ(options.at->column, 40U);
  EXPECT_EQ(options.at->row, 3U);
  EXPECT_EQ(options.columns, 160U);
  EXPECT_EQ(options.size, (ScreenSize{80, 43}));
  EXPECT_TRUE(options.iceColors);
  EXPECT_EQ(options.firstLineNumber, 1000);
  // The largest sizes: 65535 a side, 4000000 cells.
  for (const auto& [words, size] :
       {std::pair{std::vector<const char*>{"--size", "80x50000", "a.ans", "a.bas"},
                  ScreenSize{80, 50000}},
        std::pair{std::vector<const char*>{"--size", "2000x2000", "a.ans", "a.bas"},
                  ScreenSize{2000, 2000}},
        std::pair{std::vector<const char*>{"--size", "65535x61", "a.ans", "a.bas"},
                  ScreenSize{65535, 61}},
        std::pair{std::vector<const char*>{"--size", "1x65535", "a.ans", "a.bas"},
                  ScreenSize{1, 65535}}}) {
    // These sizes sit at the limits: 80 x 50000 and 2000 x 2000 are exactly 4000000 cells, and
    // 65535 x 61 is 3997635, where one more row would pass the total. The refusing test holds the
    // other side of the limits, such as 80x50001.
    const Parsed sized = parse(words);
    EXPECT_EQ(sized.problem, "") << words[1];
    EXPECT_EQ(sized.arguments.options.size, size) << words[1];
  }
  // Checked both with and without the option, so that a default of true would be noticed.
  EXPECT_TRUE(parse({"--cell-by-cell", "a.png", "a.bin"}).arguments.options.cellByCell);
  EXPECT_FALSE(parse({"a.png", "a.bin"}).arguments.options.cellByCell);
  EXPECT_TRUE(parse({"-h"}).arguments.help);
  EXPECT_TRUE(parse({"x.ans", "--version"}).arguments.version);
}

// An encoding that was not asked for stays nullopt, which keeps "not given" apart from an explicit
// cp437.
TEST(ArgumentsTest, TakesAnEncodingForTextArtAndInfoForADescription) {
  const struct {
    std::vector<const char*> words;
    std::optional<TextEncoding> encoding;
    bool describe;
  } cases[] = {
      {{"--encoding", "cp437", "a.ans", "a.bas"}, TextEncoding::kCodePage437, false},
      {{"--encoding=utf8", "a.txt"}, TextEncoding::kUtf8, false},
      {{"--encoding", "utf8", "--info", "a.pcb"}, TextEncoding::kUtf8, true},
      {{"a.ans", "a.bas"}, std::nullopt, false},
      {{"--info", "a.ans"}, std::nullopt, true},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.words);
    // Rows are named by their second word, so a new row here needs at least two.
    EXPECT_EQ(parsed.problem, "") << c.words[1];
    EXPECT_EQ(parsed.arguments.options.encoding, c.encoding) << c.words[1];
    EXPECT_EQ(parsed.arguments.options.describe, c.describe) << c.words[1];
  }
}

// The expected texts are whole messages, so rewording one in the parser means changing it here
// too. Several rows pin down which check answers: "0x25" is a malformed size, while "1x65536" is
// well formed but breaks the side limit although its 65536 cells are far below the total. "-1,0"
// is taken as the value of --at despite its dash, then refused. --encoding is judged by the format
// decided on, so --from avatar refuses it even for a name ending in .ans. --packed is refused with
// --info even when --to listing is given.
TEST(ArgumentsTest, SaysWhatIsWrongWithTheCommandLine) {
  const struct {
    std::vector<const char*> words;
    const char* problem;
  } cases[] = {
      {{}, "no INPUT given"},
      {{"a.csv", "b.bin", "c.ans"}, "more than an INPUT and an OUTPUT given"},
      {{"--encoding", "utf8", "-"}, "'-' has no extension to tell its format; give --from"},
      {{"a.csv", "-"}, "'-' has no extension to tell its format; give --to"},
      {{"a.tif"},
       "'a.tif': unknown extension; give --from (values, listing, bin, xbin, ansi, bsave, adf, idf, "
       "tnd, pcboard, avatar, text, picture)"},
      {{"a.csv", "b.tif"},
       "'b.tif': unknown extension; give --to (values, listing, bin, xbin, ansi, bsave, png, term)"},
      {{"--from", "tif", "a.csv"},
       "--from: unknown format 'tif' (values, listing, bin, xbin, ansi, bsave, adf, idf, tnd, "
       "pcboard, avatar, text, picture)"},
      {{"a.csv", "b.gif"},
       "picture can be read but not written: write the picture as xbin (.xb) or bin (.bin)"},
      {{"--glyphs", "box", "a.png"}, "--glyphs: 'box' is not all, blocks or ascii"},
      {{"--from", "term", "a.txt"}, "term is for showing a screen; it cannot be read"},
      {{"a.xb", "b.tnd"},
       "tnd can be read but not written: write the picture as xbin (.xb) or bin (.bin)"},
      {{"a.ans", "b.pcb"},
       "pcboard can be read but not written: write the picture as xbin (.xb) or bin (.bin)"},
      {{"a.ans", "--to", "avatar", "-"},
       "avatar can be read but not written: write the picture as xbin (.xb) or bin (.bin)"},
      {{"a.ans", "b.nfo"},
       "text can be read but not written: write the picture as xbin (.xb) or bin (.bin)"},
      {{"a.xb", "b.utf8ans"},
       "'b.utf8ans': .utf8ans names ANSI in UTF-8, and ANSI is written in code page 437: name "
       "it .ans"},
      {{"--to", "ansi", "a.xb", "b.UTF8ANS"},
       "'b.UTF8ANS': .utf8ans names ANSI in UTF-8, and ANSI is written in code page 437: name "
       "it .ans"},
      {{"a.xb", "b.adf"},
       "adf can be read but not written: write the picture as xbin (.xb) or bin (.bin)"},
      {{"--to", "idf", "a.xb", "-"},
       "idf can be read but not written: write the picture as xbin (.xb) or bin (.bin)"},
      {{"--to", "tif", "a.csv"},
       "--to: unknown format 'tif' (values, listing, bin, xbin, ansi, bsave, png, term)"},
      {{"--at", "40", "a.csv"}, "--at: '40' is not COLUMN,ROW (two numbers from 0)"},
      {{"--at", "-1,0", "a.csv"}, "--at: '-1,0' is not COLUMN,ROW (two numbers from 0)"},
      {{"--columns", "0", "a.bin"}, "--columns: '0' is not a width from 1 to 65535"},
      {{"--line", "65530", "a.bas"}, "--line: '65530' is not a line number from 0 to 65529"},
      {{"--line", "1e3", "a.bas"}, "--line: '1e3' is not a line number from 0 to 65529"},
      {{"--size", "80", "a.bas"}, "--size: '80' is not COLUMNSxROWS (such as 80x25)"},
      {{"--size", "0x25", "a.bas"}, "--size: '0x25' is not COLUMNSxROWS (such as 80x25)"},
      {{"--size", "80x+25", "a.bas"}, "--size: '80x+25' is not COLUMNSxROWS (such as 80x25)"},
      {{"--size", "1x65536", "a.bas"}, "--size: '1x65536' has a side of more than 65535 cells"},
      {{"--size", "99999999999x1", "a.bas"},
       "--size: '99999999999x1' has a side of more than 65535 cells"},
      {{"--size", "80x50001", "a.bas"}, "--size: '80x50001' is more than 4000000 cells"},
      {{"--size", "2001x2000", "a.bas"}, "--size: '2001x2000' is more than 4000000 cells"},
      {{"--packed", "a.csv", "b.bin"},
       "--packed is for a listing OUTPUT (--to listing, or a name ending in .bas)"},
      {{"--packed", "a.csv"},
       "--packed is for a listing OUTPUT (--to listing, or a name ending in .bas)"},
      {{"--info", "--packed", "a.bas"},
       "--packed is for a listing OUTPUT (--to listing, or a name ending in .bas)"},
      {{"--info", "--to", "listing", "--packed", "a.bas"},
       "--packed is for a listing OUTPUT (--to listing, or a name ending in .bas)"},
      {{"a.csv", "--columns"}, "option '--columns' needs a value"},
      {{"--ice=1", "a.csv"}, "option '--ice' takes no value"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--colour", "a.csv"}, "unknown option '--colour'"},
      {{"--encoding", "latin1", "a.ans"}, "--encoding: 'latin1' is not cp437 or utf8"},
      {{"--encoding", "UTF-8", "a.ans"}, "--encoding: 'UTF-8' is not cp437 or utf8"},
      {{"--encoding", "utf8", "a.bin"},
       "--encoding is for an INPUT of text art (ansi, text or pcboard), not bin"},
      {{"--encoding", "cp437", "--from", "avatar", "a.ans"},
       "--encoding is for an INPUT of text art (ansi, text or pcboard), not avatar"},
  };
  for (const auto& c : cases) {
    // The first row has no words, so words[0] may be read only after the check for empty.
    EXPECT_EQ(parse(c.words).problem, c.problem) << (c.words.empty() ? "" : c.words[0]);
  }
}

}  // namespace
