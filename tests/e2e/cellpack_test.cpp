// The executable end to end: standard input, standard output, standard error, exit status.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>

#include "run_program.hpp"
#include "test_input.hpp"

namespace {

// Runs cellpack on generated comma-separated text and compares its listing, messages and exit
// status with what is expected, for good input, bad input and failing streams. The verdict on the
// input goes to standard error, which leaves standard output to the listing, and it comes before
// any write error. Expected listings come from zeroListingExcept, so a test names just the lines
// that are not all zeros. The accepted count is that of the commas: 3000 values have 2999 between
// them.
constexpr const char* kAccepted = "count:2999\r\n";
constexpr const char* kRejected = "err!\r\n";

// Joins count values with count - 1 commas and none at the end, which the comma counts in the
// cases below depend on.
std::string values(int count) { return commaSeparated({}, count); }

// The listing of an all-zero image, but for the lines given by index (from 0), which hold
// what follows the line number.
std::string zeroListingExcept(const std::map<int, std::string>& given) {
  std::string text;
  for (int line = 0; line < 252; ++line) {
    const auto it = given.find(line);
    const char* zeros = line == 0     ? "' chars"
                        : line == 126 ? "' attr"
                                      : "data 00,00,00,00,00,00,00,00";
    text +=
        std::to_string(30000 + 10 * line) + " " + (it == given.end() ? zeros : it->second) + "\r\n";
  }
  return text;
}

// The verdict hangs on the commas before the end of the input: 2999 values and a comma pass, the
// last value being empty. Ctrl-Z ends the input, so 1500 values before it give 1499 commas and
// fail, while anything after a complete set is ignored.
TEST(CellpackTest, AcceptsExactly2999Commas) {
  const struct {
    const char* name;
    std::string input;
    bool accepted;
  } cases[] = {
      {"empty", "", false},
      {"2999 values", values(2999), false},
      {"3000 values", values(3000), true},
      {"3001 values", values(3001), false},
      {"3000 values and a comma", values(3000) + ",", false},
      {"2999 values and a comma", values(2999) + ",", true},
      {"3000 values, line break", values(3000) + "\r\n", true},
      {"a line break for a comma", commaSeparated({{0, "5\n6"}}, 2999), false},
      {"Ctrl-Z after 1500 values", values(1500) + "\x1a," + values(1499), false},
      {"Ctrl-Z after 3000 values", values(3000) + "\x1a,7,7,7", true},
  };
  for (const auto& c : cases) {
    const RunResult run = runCellpack(c.input);
    EXPECT_EQ(run.err, c.accepted ? kAccepted : kRejected) << c.name;
    EXPECT_EQ(run.exitStatus, c.accepted ? 0 : 1) << c.name;
    EXPECT_EQ(run.out, c.accepted ? zeroListingExcept({}) : "") << c.name;
  }
}

TEST(CellpackTest, PrintsThePackedPlanes) {
  // Cell 0: character 65, upper 3, lower 12; cell 999: character 300, lower 255.
  const std::string input =
      commaSeparated({{0, "65"}, {1000, " 3 "}, {2000, "12"}, {999, "300"}, {2999, "255"}}) +
      "\r\n";
  const RunResult run = runCellpack(input);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, kAccepted);
  EXPECT_EQ(run.out, zeroListingExcept({{1, "data 41,00,00,00,00,00,00,00"},
                                        {125, "data 00,00,00,00,00,00,00,2C"},
                                        {127, "data 3C,00,00,00,00,00,00,00"},
                                        {251, "data 00,00,00,00,00,00,00,FF"}}));
}

TEST(CellpackTest, CrLfAndLfLinesGiveTheSameListing) {
  const RunResult lf = runCellpack(commaSeparated({{0, "300"}}, kValueCount, "\n"));
  // The carriage return inside the number is skipped, so this value is 300 as well and not 3 or 0.
  const RunResult crlf = runCellpack(commaSeparated({{0, "3\r00"}}, kValueCount, "\r\n"));
  EXPECT_EQ(lf.exitStatus, 0);
  EXPECT_EQ(crlf.exitStatus, 0);
  EXPECT_EQ(crlf.err, lf.err);
  EXPECT_EQ(crlf.out, lf.out);
  EXPECT_EQ(crlf.out, zeroListingExcept({{1, "data 2C,00,00,00,00,00,00,00"},
                                         {127, "data 80,00,00,00,00,00,00,00"}}));
}

TEST(CellpackTest, IgnoresArguments) {
  // One input that is accepted and one that is rejected, so arguments are shown to change neither
  // outcome.
  for (const std::string& input : {commaSeparated({{0, "66"}}), std::string()}) {
    const RunResult plain = runCellpack(input);
    for (const auto& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"-x", "screen.csv", ""}}) {
      const RunResult withArgs = runCellpack(input, {.args = args});
      EXPECT_EQ(withArgs.out, plain.out);
      EXPECT_EQ(withArgs.err, plain.err);
      EXPECT_EQ(withArgs.exitStatus, plain.exitStatus);
    }
  }
}

TEST(CellpackTest, ReportsAFailedReadAndWritesNothing) {
  if (underWine()) {
    GTEST_SKIP() << "wine reads a directory as an empty file";
  }
  // A directory can be opened but not read, so the failure comes from the read itself, and no
  // verdict is printed.
  const RunResult run = runCellpack("", {.stdinPath = "/"});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "read error: Is a directory\r\n");
  EXPECT_EQ(run.exitStatus, 1);
}

TEST(CellpackTest, ReportsAFailedWrite) {
  const struct {
    const char* name;
    RunOptions options;
    const char* message;
  } cases[] = {
      {"full disk", {.stdoutPath = "/dev/full"}, "write error: No space left on device\r\n"},
      {"closed output", {.closeStdout = true}, "write error: Bad file descriptor\r\n"},
      {"reader gone, SIGPIPE ignored",
       {.brokenStdoutPipe = true, .ignoreSigpipe = true},
       "write error: Broken pipe\r\n"},
      {"error reported at close",
       {.preload = FAIL_CLOSE_STDOUT},
       "write error: Input/output error\r\n"},
  };
  for (const auto& c : cases) {
    if (underWine() && !c.options.preload.empty()) {
      continue;  // nothing is preloaded into a Windows program
    }
    const RunResult run = runCellpack(values(3000), c.options);
    // The input is complete and judged before the listing is written, so the verdict comes first
    // even when the write fails. A failure that shows up only at close must count too, or a lost
    // listing would pass for success.
    EXPECT_EQ(run.err, std::string(kAccepted) + c.message) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
  }
}

TEST(CellpackTest, DiesOfSigpipeWhenTheReaderIsGone) {
  if (underWine()) {
    GTEST_SKIP() << "Windows has no SIGPIPE";
  }
  const RunResult run = runCellpack(values(3000), {.brokenStdoutPipe = true});
  // With SIGPIPE at its default action the process is killed in the write, so the signal is
  // checked instead of an exit status.
  EXPECT_EQ(run.signal, SIGPIPE);
  EXPECT_EQ(run.err, kAccepted);
}

TEST(CellpackTest, WaitsForNonBlockingStreams) {
  if (underWine()) {
    GTEST_SKIP() << "Windows has no non-blocking standard streams";
  }
  // The first and last values are set so that a loss at either end of the slow transfer would show
  // in the listing.
  const std::string input = commaSeparated({{0, "65"}, {2999, "255"}}, kValueCount, "\r\n");
  const RunResult run = runCellpack(input, {.slowNonBlockingPipes = true});
  EXPECT_EQ(run.err, kAccepted);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, zeroListingExcept({{1, "data 41,00,00,00,00,00,00,00"},
                                        {251, "data 00,00,00,00,00,00,00,FF"}}));
}

// UTF-16 of ASCII text: each byte with a zero byte after it (little-endian) or before it.
std::string utf16(const std::string& text, bool bigEndian) {
  // The byte-order mark comes first, in the same byte order as the text.
  std::string wide = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : text) {
    // The braces build a string of two characters, zero byte included; a zero-terminated literal
    // would stop at it.
    wide += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return wide;
}

TEST(CellpackTest, ReadsTextAsWindowsEditorsSaveIt) {
  const std::string input = commaSeparated({{0, "201"}, {1000, "1"}, {2000, "11"}}, 3000, "\r\n");
  const RunResult plain = runCellpack(input);
  ASSERT_EQ(plain.exitStatus, 0);
  const RunResult marked = runCellpack("\xEF\xBB\xBF" + input);
  EXPECT_EQ(marked.err, kAccepted);
  EXPECT_EQ(marked.exitStatus, 0);
  EXPECT_EQ(marked.out, plain.out);
  EXPECT_EQ(marked.out.substr(15, 13), "30010 data C9");

  for (const bool bigEndian : {false, true}) {
    const RunResult wide = runCellpack(utf16(input, bigEndian));
    EXPECT_EQ(wide.err, "the text is UTF-16; save it as ASCII or UTF-8 text and try again\r\n");
    EXPECT_EQ(wide.exitStatus, 1);
    EXPECT_EQ(wide.out, "");
  }
  // Only at the very start is a byte-order mark taken for one.
  EXPECT_EQ(runCellpack(input + "\xEF\xBB\xBF").out, plain.out);
}

TEST(CellpackTest, SaysWhatItWaitsForOnATerminal) {
  if (underWine()) {
    GTEST_SKIP() << "wine has no pseudo-terminal for a console";
  }
  const std::string hint =
      "reading 3000 comma-separated cell values from the terminal; end with Ctrl-D "
      "(usually: cellpack < screen.csv > SCREEN.BAS)\r\n";
  // --help is ignored here too: the hint comes before the read, and the empty input is then
  // rejected as usual.
  const RunResult nothing = runCellpack("", {.args = {"--help"}, .terminalStdin = true});
  EXPECT_EQ(nothing.err, hint + kRejected);
  EXPECT_EQ(nothing.exitStatus, 1);
  const RunResult typed = runCellpack("1,2,3\n", {.terminalStdin = true});
  EXPECT_EQ(typed.err, hint + kRejected);
  // Not on a pipe: the plain cases above see no hint.
}

TEST(CellpackTest, AnswersAtCtrlZWhileTheWriterWaits) {
  // The pipe stays open after Ctrl-Z, so a program that read on to the end of the file would hang
  // here.
  const RunResult run = runCellpack(values(3000) + "\x1a", {.keepStdinOpen = true});
  EXPECT_FALSE(run.waitedForTheInputToClose);
  EXPECT_EQ(run.err, kAccepted);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, zeroListingExcept({}));
}

}  // namespace
