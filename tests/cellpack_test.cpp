// The executable end to end: standard input, standard output, standard error, exit status.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "run_cellpack.hpp"
#include "test_input.hpp"

namespace {

// Both messages are expected on standard error, so standard output carries nothing but the
// listing.
constexpr const char* kAccepted = "count:2999\r\n";
constexpr const char* kRejected = "err!\r\n";

// `count` zeros with count - 1 commas between them, so values(3000) holds the 2999 commas that are
// accepted.
std::string values(int count) { return commaSeparated({}, count); }

// Line `index` (from 0) of a listing, with its CR LF.
std::string listingLine(const std::string& listing, int index) {
  // Steps over `index` line ends of two bytes each. An index past the last line gives an empty
  // string, so a listing that is too short fails the comparison instead of throwing.
  std::size_t start = 0;
  for (int i = 0; i < index && start != std::string::npos; ++i) {
    start = listing.find("\r\n", start);
    // npos must stay as it is: adding 2 would wrap it round to 1, and the search would start again
    // near the top.
    start = start == std::string::npos ? start : start + 2;
  }
  if (start == std::string::npos) {
    return {};
  }
  const std::size_t end = listing.find("\r\n", start);
  return end == std::string::npos ? listing.substr(start) : listing.substr(start, end - start + 2);
}

// Only the commas before a Ctrl-Z decide. 2999 values and a final comma pass, though the last
// field is empty, while "5\n6" in place of "5,6" leaves 2998 commas and is refused. A refusal
// exits with 1 and prints no listing.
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
    // 250 data lines of 36 bytes make 9000, and the two heading lines add 15 and 14.
    EXPECT_EQ(run.out.size(), c.accepted ? 9029U : 0U) << c.name;
  }
}

TEST(CellpackTest, PrintsThePackedPlanes) {
  // Cell 0: character 65, upper 3, lower 12; cell 999: character 300, lower 255.
  const std::string input =
      commaSeparated({{0, "65"}, {1000, " 3 "}, {2000, "12"}, {999, "300"}, {2999, "255"}}) +
      "\r\n";
  const RunResult run = runCellpack(input);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(listingLine(run.out, 0), "30000 ' chars\r\n");
  EXPECT_EQ(listingLine(run.out, 1), "30010 data 41,00,00,00,00,00,00,00\r\n");
  EXPECT_EQ(listingLine(run.out, 125), "31250 data 00,00,00,00,00,00,00,2C\r\n");
  EXPECT_EQ(listingLine(run.out, 126), "31260 ' attr\r\n");
  // Upper 3 and lower 12 pack into 3 x 16 + 12 = 0x3C.
  EXPECT_EQ(listingLine(run.out, 127), "31270 data 3C,00,00,00,00,00,00,00\r\n");
  // The upper value is 0 and the ninth bit of 300 gives only 0x80, so the other bits come from the
  // lower value 255, which is not cut to four bits.
  EXPECT_EQ(listingLine(run.out, 251), "32510 data 00,00,00,00,00,00,00,FF\r\n");
  EXPECT_EQ(run.out.size(), 9029U);
}

TEST(CellpackTest, CrLfAndLfLinesGiveTheSameListing) {
  const RunResult lf = runCellpack(commaSeparated({{0, "300"}}, kValueCount, "\n"));
  // The CR inside the number has to vanish as well as those at the line ends, leaving 300.
  const RunResult crlf = runCellpack(commaSeparated({{0, "3\r00"}}, kValueCount, "\r\n"));
  EXPECT_EQ(lf.exitStatus, 0);
  EXPECT_EQ(crlf.exitStatus, 0);
  EXPECT_EQ(crlf.err, lf.err);
  EXPECT_EQ(crlf.out, lf.out);
  EXPECT_EQ(listingLine(crlf.out, 1), "30010 data 2C,00,00,00,00,00,00,00\r\n");
}

TEST(CellpackTest, IgnoresArguments) {
  // One accepted and one refused input, so both outcomes are compared with and without arguments.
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
  // Standard input is a directory here, so reading it fails; the error message stands alone, with
  // no count line before it.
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
  };
  for (const auto& c : cases) {
    const RunResult run = runCellpack(values(3000), c.options);
    // The count line comes out even though the write fails: the input is judged before the listing
    // is written.
    EXPECT_EQ(run.err, std::string(kAccepted) + c.message) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
  }
}

TEST(CellpackTest, DiesOfSigpipeWhenTheReaderIsGone) {
  // SIGPIPE is not ignored here, so it ends the process before a write error can be reported; the
  // count line is already out by then.
  const RunResult run = runCellpack(values(3000), {.brokenStdoutPipe = true});
  EXPECT_EQ(run.signal, SIGPIPE);
  EXPECT_EQ(run.err, kAccepted);
}

}  // namespace
