// cellunpack end to end, and the round trip through both programs.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "run_program.hpp"
#include "test_input.hpp"

namespace {

// What a program without any line of the listing is told.
constexpr const char* kNoListing = "line 30010: DATA line missing";

// The output expected for an all-zero screen: 3000 values as 75 lines of 40. A comma also stands
// before each line break but the last, since a line break alone does not separate values for
// cellpack.
std::string zeroValues() {
  std::string line;
  for (int i = 0; i < 40; ++i) {
    line += "0,";
  }
  std::string text;
  for (int i = 0; i < 75; ++i) {
    text += line + "\r\n";
  }
  return text.erase(text.size() - 3, 1);  // no comma after the very last value
}

TEST(CellunpackTest, UnpacksWhatCellpackPacked) {
  // Cell 0: character 65, upper 3, lower 12; cell 999: character 300 (44 and bit 7).
  const RunResult packed =
      runCellpack(commaSeparated({{0, "65"}, {1000, "3"}, {2000, "12"}, {999, "300"}}));
  // The packed listing is the input of all that follows, so a failure here ends the test.
  ASSERT_EQ(packed.exitStatus, 0);
  const RunResult unpacked = runCellunpack(packed.out);
  EXPECT_EQ(unpacked.err, "");
  EXPECT_EQ(unpacked.exitStatus, 0);
  // Values 999 (character of cell 999), 1000 (upper of cell 0), 1999 (upper of cell 999: bit 7
  // is an upper value of 8) and 2000 (lower of cell 0).
  std::string lines[75];
  std::istringstream stream(unpacked.out);
  for (std::string& line : lines) {
    std::getline(stream, line);
  }
  EXPECT_EQ(lines[0].substr(0, 3), "65,");
  // Just the low 8 bits of character 300 are in the character plane: 300 - 256 = 44.
  EXPECT_EQ(lines[24].substr(lines[24].size() - 5), ",44,\r");
  EXPECT_EQ(lines[25].substr(0, 2), "3,");
  EXPECT_EQ(lines[49].substr(lines[49].size() - 4), ",8,\r");
  EXPECT_EQ(lines[50].substr(0, 3), "12,");
  EXPECT_EQ(lines[74].substr(lines[74].size() - 3), ",0\r");
  // Nothing may follow the 75th line.
  EXPECT_TRUE(stream.get() == EOF && stream.eof());

  const RunResult withArguments = runCellunpack(packed.out, {.args = {"--help", "-x", ""}});
  EXPECT_EQ(withArguments.out, unpacked.out);
  EXPECT_EQ(withArguments.exitStatus, 0);

  // The values differ from the first input, 44 and upper 8 instead of 300 and upper 0, yet both
  // pairs pack to the bytes 2C and 80.
  const RunResult repacked = runCellpack(unpacked.out);
  EXPECT_EQ(repacked.exitStatus, 0);
  EXPECT_EQ(repacked.out, packed.out);
}

TEST(CellunpackTest, RoundTripsTheSampleScreen) {
  std::ifstream file(SOURCE_DIR "/examples/screen.csv", std::ios::binary);
  const std::string sample((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  // A missing file would read as an empty string, so this also checks that the sample was found.
  ASSERT_FALSE(sample.empty());
  const RunResult packed = runCellpack(sample);
  ASSERT_EQ(packed.exitStatus, 0);
  // As an interpreter saves the merged program: keywords in capitals, a Ctrl-Z at the end.
  std::string saved = "10 PRINT \"HI\"\r\n" + packed.out + "\x1a";
  // The replacement has the same length and no longer matches, so searching again from the same
  // position moves on to the next line and the loop ends.
  for (std::size_t at = 0; (at = saved.find(" data ", at)) != std::string::npos;) {
    saved.replace(at, 6, " DATA ");
  }
  const RunResult unpacked = runCellunpack(saved);
  EXPECT_EQ(unpacked.err, "");
  EXPECT_EQ(unpacked.exitStatus, 0);
  // The packed forms are compared, not the CSV texts, because different values and spacing can
  // pack to the same bytes.
  EXPECT_EQ(runCellpack(unpacked.out).out, packed.out);
}

TEST(CellunpackTest, RejectsAFaultyListingAndWritesNothing) {
  const RunResult packed = runCellpack(commaSeparated({}));
  const struct {
    const char* name;
    // A std::string, as the UTF-16 case holds zero bytes and needs its length given. Its literal
    // is split so that the digit 0 does not become part of the octal escape before it.
    std::string input;
    // The line left out is the last one, 30000 + 10 * 251 = 32510. It is 36 bytes long: 11 up to
    // the first item, 23 for eight two-digit items and their commas, 2 for the line break.
    std::string message;
  } cases[] = {
      {"empty", "", "the input is empty\r\n"},
      {"a program without the listing", "10 PRINT\r\n", std::string(kNoListing) + "\r\n"},
      {"a line left out", packed.out.substr(0, packed.out.size() - 36),
       "line 32510: DATA line missing\r\n"},
      {"tokenized", "\xff\x01\x02",
       "the program is saved in tokenized form; save it as text "
       "(SAVE \"NAME\",A) and try again\r\n"},
      {"protected", "\xfe\x01\x02",
       "the program is saved protected (SAVE \"NAME\",P), which no tool can read back; use a "
       "copy saved as text (SAVE \"NAME\",A)\r\n"},
      {"UTF-16",
       "\xff\xfe" + std::string("3\0"
                                "0\0",
                                4),
       "the text is UTF-16; save it as ASCII or UTF-8 text and try again\r\n"},
      // BASIC would READ this line too, and every later cell would shift by one.
      {"a DATA line merged into the listing", "30005 DATA 41\r\n" + packed.out,
       "line 30005: not part of the listing\r\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runCellunpack(c.input);
    EXPECT_EQ(run.err, c.message) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
  }
}

TEST(CellunpackTest, ReadsAListingWithoutItsRemarks) {
  // Values at the first cell and in both attribute halves of the last one would show if a missing
  // remark shifted a plane.
  const RunResult packed = runCellpack(commaSeparated({{0, "65"}, {1999, "7"}, {2999, "12"}}));
  ASSERT_EQ(packed.exitStatus, 0);
  const RunResult whole = runCellunpack(packed.out);
  ASSERT_EQ(whole.exitStatus, 0);
  const std::string chars = "30000 ' chars\r\n";
  const std::string attr = "31260 ' attr\r\n";
  // The listing is taken by value, so packed.out stays whole for the next variant. The remark must
  // be present: erasing at a position that was not found throws.
  const auto without = [&packed](const std::string& remark, std::string listing) {
    return listing.erase(listing.find(remark), remark.size());
  };
  for (const std::string& crunched :
       {without(chars, packed.out), without(attr, packed.out),
        without(attr, without(chars, packed.out)) + "32520 END\r\n"}) {
    const RunResult run = runCellunpack(crunched);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, whole.out);
  }
}

TEST(CellunpackTest, RefusesTheListingOfALargerScreen) {
  // The listings of 80-column screens: a remark and a DATA line for every 8 cells of each
  // plane, the attribute remark after the character plane's 250, 430 or 500 DATA lines; with
  // their remarks, and without them.
  for (const int dataLines : {250, 430, 500}) {
    for (const bool remarks : {true, false}) {
      std::string listing = "10 PRINT\r\n";
      for (int line = 0; line < 2 * (dataLines + 1); ++line) {
        const bool remark = line == 0 || line == dataLines + 1;
        // Skipping a remark leaves a gap in the numbering instead of moving later lines up, as
        // when a remark is deleted from a program.
        if (remark && !remarks) {
          continue;
        }
        listing += std::to_string(30000 + 10 * line) +
                   (line == 0               ? " ' chars"
                    : line == dataLines + 1 ? " ' attr"
                                            : " data 00,00,00,00,00,00,00,00") +
                   "\r\n";
      }
      const RunResult run = runCellunpack(listing);
      // Each DATA line holds 8 cells, so the rows of an 80-column screen are dataLines * 8 / 80:
      // 25, 43 and 50.
      EXPECT_EQ(run.err, "the listing holds an 80 x " + std::to_string(dataLines * 8 / 80) +
                             " screen; cellunpack takes 40 x 25 screens only: cellconv GAME.BAS "
                             "screen.csv reads any size\r\n");
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(CellunpackTest, SendsAPackedListingToCellconv) {
  // A packed listing begins with a remark that says so; its DATA are strings, not hex bytes.
  for (const char* first : {"30000 REM packed screen 40 x 25", "30000 rem packed screen 80 x 25"}) {
    // Upper and lower case REM are both recognised, and so is either width: the advice is the same
    // even for 40 x 25, because the DATA format is what cellunpack does not read.
    const RunResult run =
        runCellunpack(std::string("10 PRINT\r\n") + first + "\r\n30010 DATA \"K<#C9\"\r\n");
    EXPECT_EQ(run.err,
              "the listing is a packed screen, written by cellconv --packed, which only "
              "cellconv reads: cellconv GAME.BAS screen.csv\r\n")
        << first;
    EXPECT_EQ(run.exitStatus, 1) << first;
    EXPECT_EQ(run.out, "") << first;
  }
  // So is a listing whose remark an editor changed or a cruncher dropped: its first DATA item
  // is a string, which no hex listing holds.
  for (const char* first : {"30000 REM PACKED SCREEN 40 X 25\r\n", "30000 ' title\r\n", ""}) {
    // None of these beginnings has the exact packed remark, so the quoted DATA item has to give
    // the listing away.
    const RunResult run = runCellunpack(std::string(first) + "30010 DATA \"K<#C9\"\r\n");
    EXPECT_EQ(run.err,
              "the listing is a packed screen, written by cellconv --packed, which only "
              "cellconv reads: cellconv GAME.BAS screen.csv\r\n")
        << first;
    EXPECT_EQ(run.exitStatus, 1) << first;
  }
  // Another remark in that place is a hex listing's, whatever it says.
  const RunResult hex = runCellpack(commaSeparated({}));
  // Swaps the first line's text and keeps the rest from its line break on, so the DATA lines stay
  // valid hex.
  const RunResult mine =
      runCellunpack("30000 ' my packed screen" + hex.out.substr(hex.out.find("\r\n")));
  EXPECT_EQ(mine.err, "");
  EXPECT_EQ(mine.exitStatus, 0);
  EXPECT_EQ(mine.out, zeroValues());
  // The words mean nothing in the attribute remark's place either, so the complaint is about the
  // first DATA line.
  EXPECT_EQ(runCellunpack("30000 ' chars\r\n31260 REM packed screen\r\n").err,
            "line 30010: DATA line missing\r\n");
  EXPECT_EQ(runCellunpack("30000 PRINT \"packed screen\"\r\n31260 ' attr\r\n").err,
            "line 30000: not a remark\r\n");
}

TEST(CellunpackTest, ReportsFailedReadsAndWrites) {
  // One valid listing serves all the cases, so each error comes from the streams and not from the
  // input.
  const std::string listing = runCellpack(commaSeparated({})).out;
  const struct {
    const char* name;
    RunOptions options;
    const char* message;
    // Marks the cases that cannot run under Wine: reading a directory as an error, and preloading
    // a library.
    bool posixOnly;
  } cases[] = {
      {"input is a directory", {.stdinPath = "/"}, "read error: Is a directory\r\n", true},
      {"full disk", {.stdoutPath = "/dev/full"}, "write error: No space left on device\r\n", false},
      {"closed output", {.closeStdout = true}, "write error: Bad file descriptor\r\n", false},
      {"error reported at close",
       {.preload = FAIL_CLOSE_STDOUT},
       "write error: Input/output error\r\n",
       true},
      {"reader gone, SIGPIPE ignored",
       {.brokenStdoutPipe = true, .ignoreSigpipe = true},
       "write error: Broken pipe\r\n",
       false},
  };
  for (const auto& c : cases) {
    if (underWine() && c.posixOnly) {
      continue;
    }
    const RunResult run = runCellunpack(listing, c.options);
    // Unlike cellpack, cellunpack prints no verdict on success, so the stream error is the whole
    // of standard error.
    EXPECT_EQ(run.err, c.message) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
  }
}

TEST(CellunpackTest, DiesOfSigpipeWhenTheReaderIsGone) {
  if (underWine()) {
    GTEST_SKIP() << "Windows has no SIGPIPE";
  }
  // The listing is valid, so the process gets as far as writing and is killed there, with nothing
  // said on standard error.
  const RunResult run =
      runCellunpack(runCellpack(commaSeparated({})).out, {.brokenStdoutPipe = true});
  EXPECT_EQ(run.signal, SIGPIPE);
  EXPECT_EQ(run.err, "");
}

TEST(CellunpackTest, WaitsForNonBlockingStreams) {
  if (underWine()) {
    GTEST_SKIP() << "Windows has no non-blocking standard streams";
  }
  const std::string listing = runCellpack(commaSeparated({})).out;
  const RunResult run = runCellunpack(listing, {.slowNonBlockingPipes = true});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, zeroValues());
}

TEST(CellunpackTest, ReadsAProgramAsWindowsEditorsSaveIt) {
  const RunResult packed = runCellpack(commaSeparated({{0, "201"}}));
  ASSERT_EQ(packed.exitStatus, 0);
  // Without its remark, the listing's first line is a DATA line, which the mark must not hide.
  const std::string listing = packed.out.substr(packed.out.find("30010 data"));
  const RunResult plain = runCellunpack(listing);
  ASSERT_EQ(plain.exitStatus, 0);
  const RunResult marked = runCellunpack("\xEF\xBB\xBF" + listing);
  EXPECT_EQ(marked.err, "");
  EXPECT_EQ(marked.exitStatus, 0);
  EXPECT_EQ(marked.out, plain.out);
  EXPECT_EQ(marked.out.substr(0, 4), "201,");
}

TEST(CellunpackTest, SaysWhatItWaitsForOnATerminal) {
  if (underWine()) {
    GTEST_SKIP() << "wine has no pseudo-terminal for a console";
  }
  // --version is ignored: the hint is printed, the input is read, and its being empty is reported
  // after the hint.
  const RunResult run = runCellunpack("", {.args = {"--version"}, .terminalStdin = true});
  EXPECT_EQ(run.err,
            "reading a BASIC program saved as text from the terminal; end with Ctrl-D "
            "(usually: cellunpack < GAME.BAS > screen.csv)\r\nthe input is empty\r\n");
  EXPECT_EQ(run.exitStatus, 1);
}

TEST(CellunpackTest, AnswersAtCtrlZWhileTheWriterWaits) {
  const RunResult packed = runCellpack(commaSeparated({}));
  // Ctrl-Z has to end the input by itself, as the pipe is not closed after it; waiting for the end
  // of the file would hang.
  const RunResult run = runCellunpack(packed.out + "\x1a", {.keepStdinOpen = true});
  EXPECT_FALSE(run.waitedForTheInputToClose);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, zeroValues());
}

}  // namespace
