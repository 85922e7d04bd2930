// cellconv end to end: arguments, files and standard streams, messages and exit statuses, and
// round trips through every format that can be read back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crlf_lines.hpp"
#include "run_program.hpp"
#include "temporary_folder.hpp"
#include "test_input.hpp"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF and control bytes exactly as given on every system. The stream is a
// temporary, closed at the end of the statement, so the bytes are in the file before a test starts
// cellconv. A file already there is emptied and written again in place, keeping its inode.
void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The values of a screen with every character but the five an ANSI reader takes as controls,
// and every attribute.
std::string everyCellValues() {
  // Keys are positions in the list of values. A 40 x 25 screen has 1000 cells and three values for
  // each: characters at 0 to 999, background colours at 1000 to 1999, foreground colours at 2000
  // to 2999.
  std::map<int, std::string> given;
  for (int cell = 0; cell < 1000; ++cell) {
    int character = cell % 256;
    // One of these five in the values would make cellconv refuse to write the .ans file of the
    // round trip, as it does for character 27 in a test below. 250 stands in their place.
    if (character == 9 || character == 10 || character == 13 || character == 26 ||
        character == 27) {
      character = 250;
    }
    // 7 and 256 have no common factor, so each run of 256 cells passes through all 256 attributes,
    // and 1000 cells hold every one. Cell 40 gives 283 % 256 = 27, which is 0x1B: background 1
    // from the high four bits, foreground 11 from the low four.
    const int attribute = (cell * 7 + 3) % 256;
    given[cell] = std::to_string(character);
    given[1000 + cell] = std::to_string(attribute >> 4);
    given[2000 + cell] = std::to_string(attribute & 15);
  }
  // CR LF is asked for because the round trip compares whole files byte for byte with what
  // cellconv writes back.
  return commaSeparated(given, 3000, "\r\n");
}

using CellconvTest = TemporaryFolderTest;

// Each format is written from the same values and read back to values. Neither --from nor --to is
// given, so both formats follow from the file names alone.
TEST_F(CellconvTest, RoundTripsEveryFormatThatCanBeReadBack) {
  const std::string values = everyCellValues();
  write(path("start.csv"), values);
  // The capitals of screen.ANS also check that the case of an ending does not matter.
  for (const char* name : {"screen.bas", "screen.bin", "screen.xb", "screen.ANS", "screen.bsv"}) {
    const RunResult there = runCellconv("", {.args = {path("start.csv"), path(name)}});
    EXPECT_EQ(there.err, "") << name;
    EXPECT_EQ(there.exitStatus, 0) << name;
    EXPECT_EQ(there.out, "") << name;
    // back.csv stays from one format to the next and would hold the same bytes, so it is the empty
    // error text that shows this conversion did its work. The comparison then shows that it did it
    // rightly.
    const RunResult back = runCellconv("", {.args = {path(name), path("back.csv")}});
    EXPECT_EQ(back.err, "") << name;
    // As cellunpack writes them: the same values, and a line end after the last.
    EXPECT_TRUE(contentOf(path("back.csv")) == values + "\r\n") << name;
  }
  // The listing is what cellpack makes of the same values.
  EXPECT_TRUE(contentOf(path("screen.bas")) == runCellpack(values).out);
}

// The input goes through a pipe in both directions, so no file name can tell a format: --from and
// --to must say them. The first call mixes the two spellings, an option with its value as the next
// argument and one joined by an equals sign.
TEST_F(CellconvTest, UsesStandardStreamsForADash) {
  const std::string values = commaSeparated({{0, "201"}, {1000, "1"}, {2000, "15"}});
  const RunResult bin = runCellconv(values, {.args = {"--from", "values", "--to=bin", "-", "-"}});
  EXPECT_EQ(bin.exitStatus, 0);
  // Cell 0 becomes two bytes: character 201 is 0xC9, and background 1 with foreground 15 is 1 * 16
  // + 15 = 0x1F. Cell 1 was not given and is zero twice. The length 4 is passed because the
  // literal holds NUL bytes, at which a plain C string would end.
  EXPECT_EQ(bin.out.substr(0, 4), std::string("\xc9\x1f\x00\x00", 4));
  // 1000 cells of two bytes each, and 129 bytes that cellconv writes after them.
  EXPECT_EQ(bin.out.size(), 2000U + 129);
  const RunResult back = runCellconv(bin.out, {.args = {"--from=bin", "--to=values", "-", "-"}});
  EXPECT_EQ(back.out.substr(0, 4), "201,");
}

// An output file is normally replaced by a new one, as the inode and stray file checks of the next
// tests show. A device has to be opened and written instead, and the bytes must come out of the
// captured standard output.
TEST_F(CellconvTest, WritesIntoADeviceRatherThanReplacingIt) {
  if (underWine()) {
    GTEST_SKIP() << "Windows has no /dev/stdout";
  }
  write(path("a.csv"), commaSeparated({{0, "66"}}));
  const RunResult run = runCellconv("", {.args = {path("a.csv"), "--to", "xbin", "/dev/stdout"}});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out.substr(0, 5), "XBIN\x1a");
  // An XBin header of 11 bytes and then 1000 cells of two bytes, so neither a palette nor a font
  // lies between them.
  EXPECT_EQ(run.out.size(), 11U + 2000);
}

// The inode of `path`, which tells whether a file was written into or replaced.
ino_t inodeOf(const std::string& path) {
  // The word struct is needed, as the function stat has the same name. The braces zero the record,
  // so a failed call returns inode 0 after the test is marked as failed. ASSERT_EQ could not be
  // used here, since it returns without a value.
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

// When the output file is the one a standard stream is already open on, replacing it would leave
// the stream on the old file and lose what `>>` should keep. The cases cross three choices: which
// stream is redirected, whether it appends, and whether the file is named by its own path or by
// its /dev name.
TEST_F(CellconvTest, WritesThroughAStandardStreamWhenItIsTheOutputFile) {
  write(path("a.csv"), commaSeparated({{0, "66"}}));
  // The expected bytes come from cellconv itself through a pipe, so the cases below test only
  // where the output goes and not how values are written.
  const std::string values = runCellconv("", {.args = {path("a.csv"), "--to", "values", "-"}}).out;
  const std::string earlier = "an earlier line\r\n";
  const struct {
    const char* name;
    std::string output;
    bool toStderr;  // standard error is redirected to out.txt, else standard output
    bool append;    // `>>`, else `>`
  } cases[] = {
      {"> out.txt, named so", path("out.txt"), false, false},
      {">> out.txt, named so", path("out.txt"), false, true},
      {"> out.txt, named /dev/stdout", "/dev/stdout", false, false},
      {">> out.txt, named /dev/stdout", "/dev/stdout", false, true},
      {"2> out.txt, named so", path("out.txt"), true, false},
      {"2>> out.txt, named so", path("out.txt"), true, true},
      {"2> out.txt, named /dev/stderr", "/dev/stderr", true, false},
      {"2>> out.txt, named /dev/stderr", "/dev/stderr", true, true},
  };
  // Another file beside standard output's is replaced as any file is, standard output untouched.
  write(path("out.txt"), earlier);
  // Here standard output is redirected to out.txt while OUTPUT is a different file. The old text
  // of other.csv must give way to the values, and out.txt must keep its earlier line with nothing
  // added.
  write(path("other.csv"), "old");
  const RunResult beside = runCellconv(
      "", {.args = {path("a.csv"), path("other.csv")}, .stdoutPath = path("out.txt"),
           .appendStdout = true});
  EXPECT_EQ(beside.err, "");
  EXPECT_TRUE(contentOf(path("other.csv")) == values);
  EXPECT_EQ(contentOf(path("out.txt")), earlier);
  // Removed so that the folder holds only a.csv and out.txt, the two entries counted after each
  // case.
  fs::remove(path("other.csv"));
  for (const auto& c : cases) {
    if (underWine() && c.output.starts_with("/dev/")) {
      continue;  // Windows has no /dev/stdout or /dev/stderr
    }
    // Each case starts from the same earlier line, whatever the case before left in the file.
    write(path("out.txt"), earlier);
    // Taken before the run and compared after it. Opening a file with `>` or `>>` keeps its inode,
    // while a new file moved over the name would bring another one.
    const ino_t before = inodeOf(path("out.txt"));
    RunOptions options{.args = {path("a.csv"), "--to", "values", c.output}};
    (c.toStderr ? options.stderrPath : options.stdoutPath) = path("out.txt");
    (c.toStderr ? options.appendStderr : options.appendStdout) = c.append;
    // Neither captured stream may hold anything: the values belong in out.txt alone. A message
    // sent to the redirected stream would land in out.txt too, and the comparison of its content
    // would show it.
    const RunResult run = runCellconv("", options);
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.exitStatus, 0) << c.name;
    // With `>` the earlier line is gone and only the values remain. With `>>` the values follow
    // the line, so cellconv must neither empty the file nor write from its start.
    EXPECT_TRUE(contentOf(path("out.txt")) == (c.append ? earlier : "") + values) << c.name;
    EXPECT_EQ(inodeOf(path("out.txt")), before) << c.name << ": the file was replaced";
    EXPECT_EQ(entries(), 2) << c.name << ": no stray file";
  }
}

// The new content has to be known to be on the disk before it takes the old file's name. With
// fsync made to fail, the old bytes must survive, the status must be 1, and the unfinished file
// must be removed.
TEST_F(CellconvTest, KeepsTheOldFileWhenTheNewOneCannotReachTheDisk) {
  if (underWine()) {
    GTEST_SKIP() << "nothing is preloaded into a Windows program";
  }
  write(path("a.csv"), commaSeparated({{0, "66"}}));
  write(path("old.bin"), "kept");
  const RunResult run =
      runCellconv("", {.args = {path("a.csv"), path("old.bin")}, .preload = FAIL_FSYNC});
  EXPECT_EQ(run.err, "cellconv: " + path("old.bin") + ": write error: Input/output error\r\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(contentOf(path("old.bin")), "kept");
  // The two are a.csv and old.bin; a temporary file left in the folder would make a third.
  EXPECT_EQ(entries(), 2) << "no stray file";
}

// A dangling link is one whose target does not exist. If only the file is missing, it is created
// where the link points; if the folder is missing too, cellconv refuses. In both cases the link
// itself must stay a link.
TEST_F(CellconvTest, WritesWhereADanglingLinkLeadsOrSaysWhyNot) {
  if (underWine()) {
    GTEST_SKIP() << "a Windows program sees no Linux symbolic links: wine follows them for it";
  }
  write(path("a.csv"), commaSeparated({{0, "66"}}));
  fs::create_directory(path("sub"));
  // The target is relative and counts from the folder of the link, not from the working folder of
  // cellconv, so the file must appear in sub.
  fs::create_symlink("sub/notyet.bin", path("d.bin"));
  const RunResult made = runCellconv("", {.args = {path("a.csv"), path("d.bin")}});
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(made.exitStatus, 0);
  EXPECT_EQ(contentOf(path("sub/notyet.bin")).size(), 2000U + 129);
  EXPECT_EQ(fs::read_symlink(path("d.bin")), "sub/notyet.bin");

  fs::create_symlink("missing/notyet.bin", path("e.bin"));
  const RunResult refused = runCellconv("", {.args = {path("a.csv"), path("e.bin")}});
  // The message names the link as the user gave it and then its target joined to the link's
  // folder, so that the missing folder can be found from anywhere.
  EXPECT_EQ(refused.err, "cellconv: " + path("e.bin") + ": is a symbolic link to " +
                             path("missing/notyet.bin") + ", in a folder that does not exist\r\n");
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(fs::read_symlink(path("e.bin")), "missing/notyet.bin");
  // The four are a.csv, sub, d.bin and e.bin. The file made inside sub is not counted, as only the
  // folder's own entries are.
  EXPECT_EQ(entries(), 4) << "no stray file";
}

TEST_F(CellconvTest, RefusesMoreThan64MiBOnStandardInputAndWritesNothing) {
  // 64 * 1048576 + 1 = 67108865 bytes, one more than is accepted. The limit is for standard input,
  // and the message points to a file as the way round it.
  const RunResult run = runCellconv(std::string((std::size_t{64} << 20) + 1, '\0'),
                                    {.args = {"--from", "bin", "-", path("a.xb")}});
  EXPECT_EQ(run.err,
            "cellconv: standard input: holds more than 64 MiB; give the picture as a file\r\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(entries(), 0) << "nothing was written";
}

TEST_F(CellconvTest, ReadsAListingInAProgramOfAnySize) {
  const std::string values = everyCellValues();
  write(path("start.csv"), values);
  // More than 16 MiB of the program's own lines around the listing, before and after it.
  const auto filler = [](const std::string& number) {
    // A line with the number 10 takes 2 + 5 + 100 + 2 = 109 bytes, so the loop stops after 86580
    // lines, the first count to reach 9 MiB. Two such blocks make more than 18 MiB. The letter
    // changes from line to line, from a to z and round again.
    std::string lines;
    for (int line = 0; lines.size() < (std::size_t{9} << 20); ++line) {
      lines += number + " REM " + std::string(100, static_cast<char>('a' + line % 26)) + "\r\n";
    }
    return lines;
  };
  // The listing is numbered from 30000 unless --line says otherwise, so 10 and 50000 put the
  // filler on either side of it in number as well as in place.
  const std::string before = filler("10");
  const std::string after = filler("50000");
  for (const bool packed : {false, true}) {
    std::vector<std::string> args = {path("start.csv"), path("screen.bas")};
    if (packed) {
      args.insert(args.begin(), "--packed");
    }
    // Without a listing the rest of the pass would test nothing, hence ASSERT. The run also
    // replaces the screen.bas of the pass before.
    ASSERT_EQ(runCellconv("", {.args = args}).exitStatus, 0);
    write(path("program.bas"), before + contentOf(path("screen.bas")) + after);
    // No option tells the reader whether the listing is packed; it has to find that out from the
    // lines themselves.
    const RunResult back = runCellconv("", {.args = {path("program.bas"), path("back.csv")}});
    EXPECT_EQ(back.err, "") << packed;
    EXPECT_EQ(back.exitStatus, 0) << packed;
    EXPECT_TRUE(contentOf(path("back.csv")) == values + "\r\n") << packed;
  }
}

// With neither an OUTPUT nor --to, the screen is drawn as terminal escape sequences on standard
// output.
TEST_F(CellconvTest, ShowsTheScreenInTheTerminalWithoutAnOutput) {
  write(path("a.csv"), commaSeparated({{0, "65"}, {1000, "1"}, {2000, "14"}}));
  const RunResult run = runCellconv("", {.args = {path("a.csv")}});
  EXPECT_EQ(run.exitStatus, 0);
  // 38;2 sets the foreground and 48;2 the background, each as red, green and blue. Foreground 14
  // is 255, 255, 85 and background 1 is 0, 0, 170; then comes the character 65, an A.
  const std::string first = "\x1b[38;2;255;255;85;48;2;0;0;170mA";
  EXPECT_EQ(run.out.substr(0, first.size()), first);
  // One line end for each of the 25 rows, the last row included.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 25);
}

// --line works in both directions: it numbers a listing that is written and tells where to look
// for one that is read. Options may also follow the INPUT, as --to does here.
TEST_F(CellconvTest, NumbersTheListingFromTheLineGiven) {
  write(path("a.csv"), commaSeparated({}));
  const RunResult run =
      runCellconv("", {.args = {"--line", "1000", path("a.csv"), "--to", "listing", "-"}});
  EXPECT_EQ(run.out.substr(0, 14), "1000 ' chars\r\n");
  write(path("a.bas"), run.out);
  EXPECT_EQ(runCellconv("", {.args = {"--line=1000", path("a.bas"), path("b.csv")}}).exitStatus, 0);
  // Without --line the reader looks from 30000 on and misses its first DATA line at 30010, since
  // this listing starts at 1000.
  EXPECT_EQ(runCellconv("", {.args = {path("a.bas"), path("c.csv")}}).err,
            "cellconv: " + path("a.bas") +
                ": line 30010: DATA line missing\r\n");
}

// Every refusal must name the input, end with status 1 and leave an existing output as it was. The
// inputs are made first, so that the count at the end can show any file that was added.
TEST_F(CellconvTest, SaysWhatIsWrongWithTheInputAndWritesNothing) {
  // 2000 values have 1999 commas between them. A screen needs three values for each cell and so 3
  // * columns * rows - 1 commas: 2999 for 40 x 25.
  write(path("short.csv"), commaSeparated({}, 2000));
  write(path("tall.ans"), "\x1b[60Bx");  // 80 x 61 cells
  write(path("screen.csv"), commaSeparated({}));
  write(path("TITLE.BAS"), "old");
  // The @X stands at column 6, after "Hello" and a space, and G is no hexadecimal digit.
  write(path("board.pcb"), "Hello @XG1there");
  // 0x16 and 0x08 are ^V^H, which take a row and a column. Only the row, 1, is there before the
  // file ends.
  write(path("cut.avt"), "Hello\x16\x08\x01");
  // 2400 bytes of memory: no text screen's page.
  write(path("odd.bsv"), std::string("\xfd\x00\xb8\x00\x00\x60\x09", 7) + std::string(2400, 'x'));
  for (const char* empty : {"empty.csv", "empty.bas", "empty.bin", "empty.xb", "empty.ans",
                            "empty.bsv"}) {
    write(path(empty), "");
  }
  // `message` is what follows the input's path; the loop puts the program's name and the path
  // before it. `options` go in front of the two file names. The 2400 bytes of odd.bsv are 60 x 20
  // cells once --columns 60 is given, so that case gets past the reading and fails on the 70x25
  // asked of the values format.
  const struct {
    const char* name;
    std::string input;
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {"too few values", path("short.csv"), {},
       "1999 commas, where a screen's values need 2999 (40 x 25), 5999 (80 x 25), 10319 "
       "(80 x 43) or 11999 (80 x 50)"},
      {"a picture too large", path("tall.ans"), {},
       "the picture is 80 x 61 cells, larger than any text screen (40 x 25, 80 x 25, 80 x 43 or "
       "80 x 50); its width of 80 columns is a guess, as the file does not give it: say the real "
       "one with --columns N, or choose the screen with --size COLUMNSxROWS and the part to take "
       "with --at COLUMN,ROW"},
      {"a missing file", path("missing.csv"), {}, "No such file or directory"},
      {"a page of no text screen", path("odd.bsv"), {},
       "the BSAVE image holds 2400 bytes, not a text screen of 40 x 25, 80 x 25, 80 x 43 or "
       "80 x 50 cells (2000, 4000, 6880 or 8000 bytes); say its size with --size COLUMNSxROWS"},
      {"the same, 60 columns wide: 60 x 20, but as values", path("odd.bsv"),
       {"--columns", "60", "--to", "values", "--size", "70x25"},
       "values holds a text screen of 40 x 25, 80 x 25, 80 x 43 or 80 x 50 cells, not 70 x 25: "
       "choose one with --size"},
      {"a window beside the screen", path("screen.csv"), {"--at", "40,0"},
       "--at 40,0 lies outside the picture, which is 40 x 25 cells"},
      {"values, empty", path("empty.csv"), {}, "the file is empty"},
      {"listing, empty", path("empty.bas"), {"--from", "listing"}, "the file is empty"},
      {"BIN, empty", path("empty.bin"), {}, "the file is empty"},
      {"XBin, empty", path("empty.xb"), {}, "the file is empty"},
      {"ANSI, empty", path("empty.ans"), {}, "the file is empty"},
      {"BSAVE, empty", path("empty.bsv"), {}, "the file is empty"},
      {"PCBoard, a colour digit that is none", path("board.pcb"), {},
       "@X at column 6, row 0 (from 0) is followed by 'G', not a colour digit (0-9, A-F)"},
      {"Avatar, cut short", path("cut.avt"), {},
       "the file ends inside ^V^H (cursor position), whose column is missing"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(c.input);
    args.push_back(path("TITLE.BAS"));
    const RunResult run = runCellconv("", {.args = args});
    EXPECT_EQ(run.err, "cellconv: " + c.input + ": " + c.message + "\r\n") << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
    EXPECT_EQ(contentOf(path("TITLE.BAS")), "old") << c.name;
  }
  // Seven inputs and outputs written one by one, TITLE.BAS among them, and six empty files.
  // missing.csv was never made, and a failed run must not create it.
  EXPECT_EQ(entries(), 13) << "no file was left behind";
}

// Messages are built in a limited room. A path that fits must appear whole, and one that does not
// must still leave space for the line end, or the next output would run on from it.
TEST_F(CellconvTest, NamesALongPathWholeInAMessageThatEndsItsLine) {
  if (underWine()) {
    GTEST_SKIP() << "Windows takes paths of 260 characters";
  }
  // Five folders of 200 characters that do not exist: a path of over a thousand.
  std::string missing = path("");
  // Each folder name stays below the 255 bytes Linux allows, and the whole path below 4096, so the
  // error is that nothing is there and not that the name is too long.
  for (int folder = 0; folder < 5; ++folder) {
    missing += std::string(200, static_cast<char>('a' + folder)) + "/";
  }
  missing += "title.ans";
  const RunResult run = runCellconv("", {.args = {missing, path("TITLE.BAS")}});
  EXPECT_EQ(run.err, "cellconv: " + missing + ": No such file or directory\r\n");
  EXPECT_EQ(run.exitStatus, 1);
  // A name longer than a message's 9216 bytes of room is cut, and the line still ends.
  const std::string endless(10000, 'x');
  const RunResult cut = runCellconv("", {.args = {endless + ".ans", path("TITLE.BAS")}});
  // The 15 bytes taken off are "cellconv: " with 10, the three dots and CR LF with 2. That leaves
  // 9201 letters, and the message fills its 9216 bytes exactly. The reason of the error no longer
  // fits.
  EXPECT_EQ(cut.err, "cellconv: " + endless.substr(0, 9216 - 15) + "...\r\n");
  EXPECT_EQ(cut.exitStatus, 1);
}

// Emptiness has to be noticed before any format's reader sees the input, so that the message is
// the same for all of them. Each kind of input reports its end in its own way, which is why every
// format is tried with every kind.
TEST_F(CellconvTest, SaysThatEmptyStandardInputIsEmptyWhateverItsFormat) {
  write(path("empty"), "");
  write(path("TITLE.BAS"), "old");
  // Windows has no null device, non-blocking pipes or pseudo-terminals of this kind, and wine
  // cannot look into a pipe of the host system to see whether it has ended.
  const struct {
    const char* name;
    RunOptions stdin;
    bool posixOnly;
  } inputs[] = {
      {"a pipe", {}, true},
      {"a file", {.stdinPath = path("empty")}, false},
      {"the null device", {.stdinPath = "/dev/null"}, true},
      {"a non-blocking pipe", {.slowNonBlockingPipes = true}, true},
      {"a terminal, Ctrl-D at once", {.terminalStdin = true}, true},
  };
  for (const auto& input : inputs) {
    if (input.posixOnly && underWine()) {
      continue;
    }
    for (const char* format : {"values", "listing", "bin", "xbin", "ansi", "bsave", "text"}) {
      // A fresh copy for each format keeps the settings of the input and takes new arguments.
      RunOptions options = input.stdin;
      options.args = {"--from", format, "-", path("TITLE.BAS")};
      const RunResult run = runCellconv("", options);
      // Only the end is compared, because with a terminal a line saying what is being waited for
      // comes first.
      EXPECT_TRUE(run.err.ends_with("cellconv: standard input: the input is empty\r\n"))
          << input.name << ", " << format << ": " << run.err;
      EXPECT_EQ(run.exitStatus, 1) << input.name << ", " << format;
    }
  }
  EXPECT_EQ(contentOf(path("TITLE.BAS")), "old");
  // Input that is not empty is read as it comes, past the wait for its first byte.
  const RunResult space = runCellconv(" ", {.args = {"--from", "values", "-", path("TITLE.BAS")}});
  EXPECT_EQ(space.err, "cellconv: standard input: 0 commas, where a screen's values need 2999 "
                       "(40 x 25), 5999 (80 x 25), 10319 (80 x 43) or 11999 (80 x 50)\r\n");
  EXPECT_EQ(entries(), 2) << "no file was left behind";
}

TEST_F(CellconvTest, SaysWhenALineBreakStandsForAComma) {
  // 2999 values have 2998 commas, and the value at position 5 holds a line break between 1 and 2.
  // That makes 3000 numbers with one comma too few, just what a line without its closing comma
  // leaves, and the message then adds its advice.
  write(path("joined.csv"), commaSeparated({{5, "1\n2"}}, 2999));
  const RunResult run = runCellconv("", {.args = {path("joined.csv"), path("a.bin")}});
  EXPECT_EQ(run.err, "cellconv: " + path("joined.csv") +
                         ": 2998 commas, where a screen's values need 2999 (40 x 25), 5999 "
                         "(80 x 25), 10319 (80 x 43) or 11999 (80 x 50); a line break does not "
                         "separate values, so end every line but the last with a comma\r\n");
}

TEST_F(CellconvTest, RefusesAnsiForAControlCharacterAndNamesTheCell) {
  // Rows are 40 cells wide, so cell 41 is 1 * 40 + 1: row 1, column 1, both counted from 0. The
  // input is sound and only the chosen output cannot hold it, so the message names a.ans.
  write(path("a.csv"), commaSeparated({{41, "27"}}));
  const RunResult run = runCellconv("", {.args = {path("a.csv"), path("a.ans")}});
  EXPECT_EQ(run.err, "cellconv: " + path("a.ans") +
                         ": cell 41 (column 1, row 1) holds character 27, which an ANSI reader "
                         "takes as a control; write .bin or .xb instead\r\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_FALSE(fs::exists(path("a.ans")));
}

TEST_F(CellconvTest, RefusesUtf8ThatCodePage437CannotShowAndWritesNothing) {
  // The three line characters of row 0 have a code page 437 form. The first without one follows
  // the space in row 1, so it is at column 1.
  write(path("rounded.ans"),
        "\x1b[0m\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\r\n \xe2\x95\xad\xe2\x84\xa2");  // ───, then ╭™
  // The literal is in two parts because a and b are hexadecimal digits and would be read into the
  // escape before them. The mark takes bytes 0 to 2 and ab takes 3 and 4, so the bad byte is
  // number 5.
  write(path("marked.ans"), "\xef\xbb\xbf" "ab\xdb");  // a byte-order mark, then code page 437
  write(path("named.utf8ans"), "ab\xdb");
  write(path("TITLE.BAS"), "old");
  // How the encoding was found decides the advice. Found by content, it may be wrong, and
  // --encoding cp437 is offered; told by a mark or by the name, the file contradicts itself, and
  // the message says which of them made the claim.
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {path("rounded.ans"), "character U+256D at column 1, row 1 has no code page 437 form: "
                            "--replace draws a look-alike or '?' instead; the text was read "
                            "as UTF-8 by its content: --encoding cp437 reads it as code page "
                            "437"},
      {path("marked.ans"), "byte 5 (from 0) is not valid UTF-8, which the file's byte-order "
                           "mark says it is"},
      {path("named.utf8ans"), "byte 2 (from 0) is not valid UTF-8, which the file's name "
                              "(.utf8ans) says it is"},
  };
  for (const auto& c : cases) {
    // Once over a file that exists and must keep its content, once to a name that must not appear.
    for (const char* output : {"TITLE.BAS", "new.xb"}) {
      const RunResult run = runCellconv("", {.args = {c.input, path(output)}});
      EXPECT_EQ(run.err, "cellconv: " + c.input + ": " + c.message + "\r\n");
      EXPECT_EQ(run.exitStatus, 1);
    }
  }
  EXPECT_EQ(contentOf(path("TITLE.BAS")), "old");
  EXPECT_EQ(entries(), 4) << "no file was left behind";
  // With --replace it is read, and one line says what was replaced.
  const RunResult replaced =
      runCellconv("", {.args = {"--replace", path("rounded.ans"), path("new.xb")}});
  EXPECT_EQ(replaced.err, "cellconv: " + path("rounded.ans") +
                              ": 2 characters with no code page 437 form replaced; the first, "
                              "U+256D at column 1, row 1, by \xe2\x94\x8c\r\n");  // ┌
  EXPECT_EQ(replaced.exitStatus, 0);
  EXPECT_TRUE(fs::exists(path("new.xb")));
}

// Plain text and PCBoard screens in UTF-8 are refused and replaced as ANSI is.
TEST_F(CellconvTest, ReplacesInTextAndPcboardScreensToo) {
  // The refusal comes first, while new.xb does not exist, so that its absence proves nothing was
  // written. With a single character replaced, the message takes its short form, without "the
  // first".
  for (const char* name : {"rounded.txt", "rounded.pcb"}) {
    write(path(name), "\xe2\x94\x80\xe2\x95\xae");  // ─╮
    const RunResult refused = runCellconv("", {.args = {path(name), path("new.xb")}});
    EXPECT_EQ(refused.err, "cellconv: " + path(name) +
                               ": character U+256E at column 1, row 0 has no code page 437 "
                               "form: --replace draws a look-alike or '?' instead; the text "
                               "was read as UTF-8 by its content: --encoding cp437 reads it "
                               "as code page 437\r\n");
    EXPECT_EQ(refused.exitStatus, 1) << name;
    EXPECT_FALSE(fs::exists(path("new.xb"))) << name;
    const RunResult replaced =
        runCellconv("", {.args = {"--replace", path(name), path("new.xb")}});
    EXPECT_EQ(replaced.err, "cellconv: " + path(name) +
                                ": 1 character with no code page 437 form replaced: U+256E at "
                                "column 1, row 0, by \xe2\x94\x90\r\n");  // ┐
    EXPECT_EQ(replaced.exitStatus, 0) << name;
    // The next name's refusal is again checked by the absence of new.xb.
    fs::remove(path("new.xb"));
  }
}

TEST_F(CellconvTest, SaysWhichEncodingItFound) {
  // The same three box characters in both encodings. 0xC9 would begin a two-byte UTF-8 character,
  // but 0xCD cannot continue it, so these bytes can only be code page 437.
  write(path("dos.ans"), "\xc9\xcd\xbb");
  write(path("today.ans"), "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97");
  write(path("FILE_ID.DIZ"), "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\r\nok");
  const struct {
    std::string input;
    std::string lines;
  } cases[] = {
      {path("dos.ans"), "format: ansi\nencoding: code page 437\nsize: 80 x 1 cells\n"},
      {path("today.ans"), "format: ansi\nencoding: UTF-8\nsize: 80 x 1 cells\n"},
      {path("FILE_ID.DIZ"), "format: text\nencoding: UTF-8\nsize: 3 x 2 cells\n"},
  };
  for (const auto& c : cases) {
    RunResult run = runCellconv("", {.args = {"--info", c.input}});
    std::erase(run.out, '\r');  // lines end in CR LF on Windows
    EXPECT_TRUE(run.out.starts_with(c.lines)) << c.input << ": " << run.out;
  }
}

// The encoding is decided by the whole of the text, and said when the other was plausible.
TEST_F(CellconvTest, ReadsUtf8ByTheWholeOfItsTextAndSaysWhenInDoubt) {
  write(path("smile.ans"), "x\xF0\x9F\x98\x80");  // x and U+1F600
  // Hello, two U+1F600, café, and U+65E5 U+672C.
  write(path("mixed.txt"),
        "Hello \xF0\x9F\x98\x80\xF0\x9F\x98\x80 caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC");
  // 0xDB 0xB1 decodes as 0x1B * 64 + 0x31 = 0x6F1, so validity alone does not settle the encoding.
  write(path("blocks.ans"), "\xDB\xB1\xDB\xB1");  // code page 437 art, valid UTF-8 as U+06F1
  write(path("board.pcb"), "@X1F\xE2\x96\x88");  // U+2588 in UTF-8: a full block, 219
  const std::string noForm =
      " has no code page 437 form: --replace draws a look-alike or '?' "
      "instead\r\n";
  // The longer ending belongs to files whose encoding was judged by their content. Where
  // --encoding utf8 was given, the shorter one is expected, as there is no guess to take back.
  const std::string noFormByContent =
      " has no code page 437 form: --replace draws a look-alike or '?' instead; the text was "
      "read as UTF-8 by its content: --encoding cp437 reads it as code page 437\r\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
    int status;
    // Empty where the run is refused, as there is then no file to look into.
    std::string cells;  // the characters of the BIN's first cells
  } cases[] = {
      {{path("smile.ans"), path("out.bin")},
       "cellconv: " + path("smile.ans") + ": character U+1F600 at column 1, row 0" + noFormByContent,
       1,
       ""},
      {{path("mixed.txt"), path("out.bin")},
       "cellconv: " + path("mixed.txt") + ": character U+1F600 at column 6, row 0" + noFormByContent,
       1,
       ""},
      {{"--replace", path("mixed.txt"), path("out.bin")},
       "cellconv: " + path("mixed.txt") +
           ": 4 characters with no code page 437 form replaced; the first, U+1F600 at column 6, "
           "row 0, by ?\r\n",
       0,
       "Hello ?? caf\x82 ??"},
      {{path("blocks.ans"), path("out.bin")},
       "cellconv: " + path("blocks.ans") +
           ": read as code page 437, though it is valid UTF-8 too, mostly of characters that "
           "code page 437 art decodes to (the first, U+06F1): --encoding utf8 or a byte-order "
           "mark reads it as UTF-8\r\n",
       0,
       "\xDB\xB1\xDB\xB1"},
      {{"--encoding", "utf8", path("blocks.ans"), path("out.bin")},
       "cellconv: " + path("blocks.ans") + ": character U+06F1 at column 0, row 0" + noForm,
       1,
       ""},
      {{"--encoding", "cp437", path("smile.ans"), path("out.bin")}, "", 0, "x\xF0\x9F\x98\x80"},
      {{path("board.pcb"), path("out.bin")}, "", 0, "\xDB"},
      {{"--encoding", "cp437", path("board.pcb"), path("out.bin")}, "", 0, "\xE2\x96\x88"},
  };
  // INPUT is next to last in every list of arguments, which is why it serves as the label of a
  // failure.
  for (const auto& c : cases) {
    const RunResult run = runCellconv("", {.args = c.args});
    EXPECT_EQ(run.err, c.err) << c.args[c.args.size() - 2];
    EXPECT_EQ(run.exitStatus, c.status) << c.args[c.args.size() - 2];
    if (c.status == 0) {
      std::string characters;
      const std::string bin = contentOf(path("out.bin"));
      // A cell is its character and then its attribute, so the characters are at even offsets:
      // cell 3 at byte 6. The second condition keeps the loop inside a file that is too short,
      // which then fails the comparison.
      for (std::size_t cell = 0; cell < c.cells.size() && 2 * cell < bin.size(); ++cell) {
        characters += bin[2 * cell];
      }
      EXPECT_EQ(characters, c.cells) << c.args[c.args.size() - 2];
    } else {
      EXPECT_FALSE(fs::exists(path("out.bin"))) << c.args[c.args.size() - 2];
    }
    // Removed after each case, so that a later refusal can be told by the missing file. After a
    // refusal there is nothing to remove, and that is no error.
    fs::remove(path("out.bin"));
  }
}

// --info describes what a conversion would refuse, and its sizes agree with --at's.
TEST_F(CellconvTest, DescribesWhatItWouldNotConvert) {
  // 60000 lines and the y make 60001 rows, and 80 * 60001 = 4800080 cells, above the 4000000 that
  // are converted whole. --info must still describe the picture, with status 0.
  std::string tall;
  for (int row = 0; row < 60000; ++row) {
    tall += "x\r\n";
  }
  write(path("tall.ans"), tall + "y");  // 80 x 60001
  write(path("smile.ans"), "x\xF0\x9F\x98\x80");
  write(path("narrow.txt"), "a\r\nb");
  const auto lines = [](std::string out) {
    std::erase(out, '\r');  // lines end in CR LF on Windows
    return out;
  };
  const RunResult tallInfo = runCellconv("", {.args = {"--info", path("tall.ans")}});
  EXPECT_EQ(tallInfo.err, "");
  EXPECT_EQ(tallInfo.exitStatus, 0);
  EXPECT_EQ(lines(tallInfo.out),
            "format: ansi\n"
            "encoding: code page 437\n"
            "size: 80 x 60001 cells, more than the 4000000 converted whole\n"
            "width: a guess: the file does not give it (--columns says it)\n"
            "ice colours: no: bit 7 blinks\n"
            "font: none of its own (the VGA font)\n"
            "palette: none of its own (the VGA palette)\n"
            "text screen: none holds it (40 x 25, 80 x 25, 80 x 43 or 80 x 50)\n"
            "window: a text screen of it, --size 80x25 --at COLUMN,ROW, whose listing follows\n"
            "listing lines: 502, from 30000 to 35010\n"
            "listing bytes: 18029\n"
            "listing memory: 15027 bytes once merged\n");
  const std::string guess =
      "; its width of 80 columns is a guess, as the file does not give "
      "it: say the real one with --columns N";
  const RunResult whole = runCellconv("", {.args = {path("tall.ans"), path("out.xb")}});
  EXPECT_EQ(whole.err, "cellconv: " + path("tall.ans") +
                           ": the picture is 80 x 60001 cells, more than the 4000000 read whole" +
                           guess +
                           "; take a part of it with --size COLUMNSxROWS and --at "
                           "COLUMN,ROW\r\n");
  EXPECT_EQ(whole.exitStatus, 1);
  // Rows count from 0, so 60001 is the first one outside and 60000 the last one inside. The two
  // runs stand on either side of that edge.
  const RunResult outside =
      runCellconv("", {.args = {"--at", "0,60001", path("tall.ans"), path("out.xb")}});
  EXPECT_EQ(outside.err, "cellconv: " + path("tall.ans") +
                             ": --at 0,60001 lies outside the picture, which is 80 x 60001 cells" +
                             guess + "\r\n");
  const RunResult last = runCellconv(
      "", {.args = {"--at", "0,60000", "--size", "2x1", path("tall.ans"), path("out.bin")}});
  EXPECT_EQ(last.exitStatus, 0) << last.err;
  // The y of the last row with attribute 7. A small window of a picture too large to convert whole
  // is still read.
  EXPECT_EQ(contentOf(path("out.bin")).substr(0, 2), "y\x07");

  // A conversion would refuse this file with status 1; --info reports the character as a line of
  // its description and succeeds.
  const RunResult smile = runCellconv("", {.args = {"--info", path("smile.ans")}});
  EXPECT_EQ(smile.err, "");
  EXPECT_EQ(smile.exitStatus, 0);
  EXPECT_TRUE(lines(smile.out).starts_with(
      "format: ansi\n"
      "encoding: UTF-8\n"
      "no code page 437 form: 1 character, U+1F600 at column 1, row 0; a conversion refuses "
      "them without --replace\n"
      "size: 80 x 1 cells\n"))
      << smile.out;

  // The longest line has one character, yet the width is 40: --columns overrides what the text
  // would give, and the line on the width says so.
  const RunResult narrow =
      runCellconv("", {.args = {"--info", "--columns", "40", path("narrow.txt")}});
  EXPECT_TRUE(lines(narrow.out)
                  .starts_with("format: text\n"
                               "encoding: code page 437\n"
                               "size: 40 x 2 cells\n"
                               "width: as --columns gives it\n"))
      << narrow.out;
}

// The everyday commands, as a newcomer runs them.
const std::string kEverydayCommands =
    "A screen of a picture as a BASIC listing, packed (--size 80x25 for WIDTH 80):\r\n"
    "    cellconv --packed --size 40x25 title.ans TITLE.BAS\r\n"
    "Look at it in the terminal:\r\n"
    "    cellconv TITLE.BAS\r\n"
    "Take it back out of the program (or the whole program) to edit it:\r\n"
    "    cellconv TITLE.BAS title.xb\r\n";

// Both forms take the window options, --info as well, and the lines keep to 80 columns.
const std::string kUsage =
    "usage: cellconv [--from FORMAT] [--to FORMAT] [--size COLUMNSxROWS]\r\n"
    "                [--at COLUMN,ROW] [--columns N] [--ice] [--line N] [--packed]\r\n"
    "                [--replace] [--encoding cp437|utf8] [--glyphs all|blocks|ascii]\r\n"
    "                [--cell-by-cell] INPUT [OUTPUT]\r\n"
    "       cellconv --info [--from FORMAT] [--size COLUMNSxROWS] [--at COLUMN,ROW]\r\n"
    "                [--columns N] [--ice] [--line N] [--replace]\r\n"
    "                [--encoding cp437|utf8] INPUT\r\n"
    "       cellconv -h | --help | --version\r\n";

// Every line of `text` ends in CR LF and fits a terminal of 80 columns.
void expectTerminalLines(const std::string& text) {
  for (const std::string& line : crLfLines(text)) {
    // EXPECT lets the loop go on, so every line that is too long is shown in one run. Bytes are
    // counted, which equals columns as long as the text is plain ASCII.
    EXPECT_LE(line.size(), 80U) << line;
  }
}

TEST_F(CellconvTest, GivenNothingSaysWhatItIsForWithStatusTwo) {
  // No arguments at all is a usage error, so the text goes to standard error with status 2. The
  // same commands asked for with --help go to standard output with status 0.
  const RunResult none = runCellconv("", {});
  EXPECT_EQ(none.err, kEverydayCommands + "\r\n" + kUsage +
                          "\r\nMore: cellconv --help; the manual: man cellconv (on Windows, "
                          "cellconv.html)\r\n");
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.exitStatus, 2);
  expectTerminalLines(none.err);
}

TEST_F(CellconvTest, HelpStartsWithTheEverydayCommandsAndSortsTheFormats) {
  const RunResult help = runCellconv("", {.args = {"--help"}});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.err, "");
  const std::string start = kEverydayCommands + "\r\n" + kUsage + "\r\n";
  EXPECT_EQ(help.out.substr(0, start.size()), start);
  expectTerminalLines(help.out);
  // --from takes the formats read, --to those written: PNG and the terminal's form are drawn
  // and not read back, the other editors' formats read and not written.
  for (const char* said :
       {"  --from FORMAT    the format of INPUT, one of those read (below), by its name\r\n",
        "  --to FORMAT      the format of OUTPUT, one of those written (below), by its\r\n",
        "  read and written: values (.csv), listing (.bas), bin (.bin), xbin (.xb,\r\n"
        "                    .xbin), ansi (.ans; .utf8ans is read only), bsave (.bsv)\r\n"
        "  read only:        adf (.adf, ArtWorx), idf (.idf, iCE Draw), tnd (.tnd,\r\n"
        "                    TundraDraw), pcboard (.pcb), avatar (.avt), text (.asc,\r\n"
        "                    .nfo, .diz, .txt), picture (.png, .jpg, .jpeg, .gif, .bmp:\r\n",
        "  written only:     png (.png, read as a picture), term (the terminal, where no\r\n"
        "                    OUTPUT is given)\r\n"}) {
    // Only these passages are looked for, wherever they stand, so the rest of the help may change
    // without touching this test.
    EXPECT_NE(help.out.find(said), std::string::npos) << said;
  }
  EXPECT_EQ(runCellconv("", {.args = {"-h"}}).out, help.out);
}

TEST_F(CellconvTest, AnswersUsageErrorsWithStatusTwo) {
  // With an option but no INPUT the user has already begun a command, so one line says what is
  // missing and the usage follows, without the everyday commands.
  const RunResult noInput = runCellconv("", {.args = {"--ice"}});
  EXPECT_EQ(noInput.err, "cellconv: no INPUT given\r\n" + kUsage);
  EXPECT_EQ(noInput.exitStatus, 2);
  // The ending .tif belongs to no format, which is an error of usage with status 2, unlike a
  // missing input file, which ends with status 1.
  const RunResult unknown = runCellconv("", {.args = {"a.tif", "b.bin"}});
  EXPECT_EQ(unknown.exitStatus, 2);
  const RunResult version = runCellconv("", {.args = {"--version"}});
  // Only the name and the space are compared, as the version after them changes.
  EXPECT_EQ(version.out.substr(0, 9), "cellconv ");
  EXPECT_EQ(version.exitStatus, 0);
}

// Output may be held in a buffer, so a full device can show itself as late as the last flush or
// the close. The error must still reach standard error and the status. A stream written to without
// a name is called standard output, one named by the user keeps that name.
TEST_F(CellconvTest, ReportsAFailedWriteOnStandardOutput) {
  write(path("a.csv"), commaSeparated({}));
  const struct {
    RunOptions options;
    std::string err;
    bool posixOnly;  // a name or a preloaded library that Windows has not
  } cases[] = {
      {{.args = {path("a.csv")}, .stdoutPath = "/dev/full"},
       "cellconv: standard output: write error: No space left on device\r\n",
       false},
      {{.args = {path("a.csv"), "--to", "values", "/dev/stdout"}, .stdoutPath = "/dev/full"},
       "cellconv: /dev/stdout: write error: No space left on device\r\n",
       true},
      // Standard output itself is closed, and what its close says is heard.
      {{.args = {path("a.csv"), "--to", "values", "/dev/stdout"}, .preload = FAIL_CLOSE_STDOUT},
       "cellconv: /dev/stdout: write error: Input/output error\r\n",
       true},
  };
  for (const auto& c : cases) {
    if (underWine() && c.posixOnly) {
      continue;
    }
    const RunResult run = runCellconv("", c.options);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, 1) << c.err;
  }
}

TEST_F(CellconvTest, DrawsAPngOrSaysWhyNot) {
  write(path("a.csv"), commaSeparated({}));
  const RunResult run = runCellconv("", {.args = {path("a.csv"), path("a.png")}});
  if (underWine()) {
    EXPECT_EQ(run.err, "cellconv: " + path("a.png") +
                           ": this build cannot write PNG: it has no libansilove (the Windows "
                           "build has none)\r\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_FALSE(fs::exists(path("a.png")));
    return;
  }
  EXPECT_EQ(run.exitStatus, 0);
  const std::string png = contentOf(path("a.png"));
  // The checks below cut out bytes up to 23, and substr throws when it starts beyond the end, so a
  // file that is too short stops the test here.
  ASSERT_GT(png.size(), 24U);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // After the 8 bytes of the signature come a length and the name IHDR, 4 bytes each, so width and
  // height start at byte 16, high byte first. 0x02D0 is 720 and 0x0190 is 400, which makes 18 x 16
  // pixels for each of the 40 x 25 cells.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\xd0\0\0\x01\x90", 8));  // 720 x 400
}

TEST_F(CellconvTest, SaysWhatItWaitsForWhenADashIsATerminal) {
  if (underWine()) {
    GTEST_SKIP() << "wine has no pseudo-terminal for a console";
  }
  // The notice comes before anything is read, since a user who typed a dash by mistake would
  // otherwise face a silent program. The input is then read to its end and judged like any other:
  // two values with one comma.
  const RunResult run =
      runCellconv("1,2\n", {.args = {"--from", "values", "-", path("a.bin")}, .terminalStdin = true});
  EXPECT_EQ(run.err,
            "reading a screen from the terminal; end with Ctrl-D (usually: cellconv title.ans "
            "TITLE.BAS)\r\ncellconv: standard input: 1 comma, where a screen's values need 2999 "
            "(40 x 25), 5999 (80 x 25), 10319 (80 x 43) or 11999 (80 x 50)\r\n");
  EXPECT_EQ(run.exitStatus, 1);
}

}  // namespace
