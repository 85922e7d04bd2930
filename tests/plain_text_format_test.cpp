/*
 * Text goes through a temporary file into readPlainText, and the tests check which cells it draws
 * and how large the screen becomes. An ordinary text is always 80 columns wide, while one read as
 * a file id is cut to the width its text used. Both kinds are laid out on 80 columns first, so
 * wrapping is the same in either.
 */
#include "formats/text_art/plain_text_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "picture_input.hpp"

namespace {

ReadOutcome readText(const std::string& bytes, bool fileId = false) {
  return readPicture(bytes, {}, [fileId](const InputFile& input, Picture* picture,
                                         std::string* problem) {
    return readPlainText(input, std::nullopt, fileId, {}, picture, problem);
  });
}

using Cells = std::vector<std::pair<std::pair<int, int>, const char*>>;

// As the art world's viewer draws text: 80 columns, TAB 8 columns on, escape sequences read.
TEST(PlainTextFormatTest, DrawsTextAsTheArtWorldsViewerDoes) {
  // TAB adds 8 to the column instead of going to the next multiple of 8: after "a" the cursor is
  // at 1, so "b" lands in column 9. From column 75 it would reach 83, so the next character starts
  // a new row.
  const struct {
    const char* name;
    // The Ctrl-Z case is written as two literals because a hex escape takes in every hex digit
    // after it, and "cd" would become part of it.
    std::string text;
    Cells cells;  // (column, row) -> "character/attribute"
  } cases[] = {
      {"light grey on black", "ab", {{{0, 0}, "61/07"}, {{1, 0}, "62/07"}}},
      {"TAB moves 8 columns on", "a\tb\r\n\tc", {{{9, 0}, "62/07"}, {{8, 1}, "63/07"}}},
      {"a TAB to the last column's end goes to the next row",
       std::string(72, 'x') + "\ty", {{{0, 1}, "79/07"}}},
      {"and one past it too, rather than losing the rest of the line",
       std::string(75, 'x') + "\tyz", {{{0, 1}, "79/07"}, {{1, 1}, "7A/07"}}},
      {"a long line wraps at 80", std::string(80, 'x') + "y", {{{0, 1}, "79/07"}}},
      {"escape sequences colour the text", "A\x1b[31mB\x1b[44mC",
       {{{0, 0}, "41/07"}, {{1, 0}, "42/04"}, {{2, 0}, "43/14"}}},
      {"Ctrl-Z ends it", "ab\x1a" "cd", {{{2, 0}, "20/07"}}},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readText(c.text);
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size.columns, 80U) << c.name;
    // The 80 columns count as known, not as a guess.
    EXPECT_EQ(outcome.screen.guessedWidth, 0U) << c.name;
    for (const auto& [at, cell] : c.cells) {
      EXPECT_EQ(cellAt(outcome.screen, at.first, at.second), cell) << c.name;
    }
  }
}

TEST(PlainTextFormatTest, MakesAFileIdAsWideAsItsText) {
  // The 100 letters fill row 0 and columns 0 to 19 of row 1, which puts "y" in row 2 and makes 3
  // rows.
  const struct {
    const char* name;
    std::string text;
    unsigned columns;
    unsigned rows;
    Cells cells;
  } cases[] = {
      {"its longest line, spaces and all", "xx   \r\nw", 5, 2, {{{0, 1}, "77/07"}}},
      {"a TAB's columns count once written past", "\tx\r\ny", 9, 2, {{{8, 0}, "78/07"}}},
      {"escape sequences count as they move", "\x1b[10Cx", 11, 1, {{{10, 0}, "78/07"}}},
      {"a line wraps where it would at 80, not at the narrower width",
       std::string(73, 'x') + "\r\ny", 73, 2, {{{0, 1}, "79/07"}}},
      {"at most 80", std::string(100, 'x') + "\r\ny", 80, 3, {{{19, 1}, "78/07"}}},
  };
  for (const auto& c : cases) {
    const ReadOutcome outcome = readText(c.text, true);
    ASSERT_EQ(outcome.problem, "") << c.name;
    EXPECT_EQ(outcome.screen.size, (ScreenSize{c.columns, c.rows})) << c.name;
    for (const auto& [at, cell] : c.cells) {
      EXPECT_EQ(cellAt(outcome.screen, at.first, at.second), cell) << c.name;
    }
  }
}

TEST(PlainTextFormatTest, ReadsUtf8TextToo) {
  const ReadOutcome outcome = readText("╔═╗\r\n║→║", true);
  ASSERT_EQ(outcome.problem, "");
  EXPECT_EQ(outcome.screen.encoding, "UTF-8");
  EXPECT_EQ(outcome.screen.size, (ScreenSize{3, 2}));
  // The arrow becomes character 1A, the byte that would end the text if it stood in the file
  // itself, so decoding must come after the search for the end.
  EXPECT_EQ(cellAt(outcome.screen, 1, 1), "1A/07");
}

}  // namespace
