// Reads the DATA listing of a text screen back out of a line-numbered BASIC program saved as
// text: the listing alone, or merged into the rest of a program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "formats/screen/cell_planes.hpp"
#include "formats/listing/listing_layout.hpp"
#include "formats/screen/screen.hpp"
#include "io/fixed_text.hpp"

// The text screen that a listing holds: its size, and its planes of one byte a cell.
struct ListedScreen {
  ScreenSize size;
  std::array<std::uint8_t, kLargestTextCells> charPlane{};
  std::array<std::uint8_t, kLargestTextCells> attrPlane{};

  [[nodiscard]] CellPlanes planes() const {
    return {size, {charPlane.data(), 1}, {attrPlane.data(), 1}};
  }
};

// Reads the listing numbered from F out of a program's lines numbered F to F + kListingSpan, as
// NumberedLines (program_text.hpp) hands them, a byte at a time, so that lines of any length
// need no buffer and memory stays fixed whatever the program holds.
//
// The size comes from the lines where each size's attribute remark stands: F + 1260 for
// 40 x 25, F + 2510 for 80 x 25, F + 4310 for 80 x 43, F + 5010 for 80 x 50. Each is a DATA line
// of every larger screen's listing, and may hold only a remark, or be left out, in its own. The
// first of them that holds a remark decides. Without such a remark, the size is the one whose
// listing the lines that are there make whole, of which there is at most one; when none is, the
// fault told is that of the size that leaves the fewest lines amiss. The listing's lines
// are then those from F to its last line (F + 2510 for 40 x 25, F + 10010 for 80 x 50); lines past
// them are ignored. Within them, F and the attribute remark's line may only be remarks or left out,
// and no other line may stand, since BASIC would READ its DATA; each DATA line must appear exactly
// once, as its number, optional blanks, DATA in any letter case and eight comma-separated items of
// one or two hex digits with optional blanks around them, then, after a colon, at most a remark.
// No line of the listing may pass a BASIC line's kMostLineCharacters (program_text.hpp).
// The first problem in the order of the input is told, naming the BASIC line; nothing is guessed.
class ListingParser {
 public:
  explicit ListingParser(int firstLineNumber) : firstLineNumber_(firstLineNumber) {}

  void startLine(int number, bool twice);
  void lineByte(char byte);
  void endLine(std::size_t characters);

  // Whether the program holds a packed listing (packed_listing.hpp) rather than a hex one: the
  // last copy of line F is its remark, or, should the remark be changed or gone, the first
  // item of line F + 10's DATA is a string.
  [[nodiscard]] bool packed() const { return packedRemark_ || firstItemString_; }

  // The program has ended: fills `screen` when the listing is whole; else says in `error` what
  // is wrong.
  bool finish(ListedScreen* screen, std::string* error) const;

 private:
  using Problem = FixedText<160>;
  static constexpr std::size_t kSizeCount = kTextScreens.size();
  // The line read as a DATA statement.
  enum class Statement : std::uint8_t {
    kKeyword,    // blanks, then the letters of DATA
    kItemStart,  // blanks before an item's digits
    kItemDigits,
    kItemEnd,     // blanks after an item's digits
    kAfterItems,  // what follows a colon after the eighth item
    kWhole,       // eight items, and at most a remark after them
    kWrong,       // what is wrong is in wrongStatement_
  };

  void statementByte(char byte);
  void keyword(char byte);
  void startItem();
  void item(char byte);
  void trailingText(char byte);
  void store();
  void badItem();
  template <typename... Args>
  void wrong(const char* what, Args... args);
  void noteProblem(std::size_t size, std::string_view what);

  // What the listing of this size lacks or holds wrong: its first problem in the order of the
  // input, else its first DATA line missing; and how many of its lines are wrong or missing.
  [[nodiscard]] Problem problemOf(std::size_t size, int* count) const;
  // The size to read when no line holds an attribute remark, or kSizeCount with `error` saying
  // why none.
  [[nodiscard]] std::size_t sizeWithoutRemark(std::string* error) const;

  int firstLineNumber_;
  int lineNumber_ = 0;
  // The current line, counted in lines from the first, and whether it came before.
  int line_ = -1;
  bool twice_ = false;
  FixedText<3> head_;  // the start of its text, to tell a remark
  // The first line's text after its blanks, however many, to tell the remark of a packed
  // listing.
  FixedText<40> firstLineText_;
  bool packedRemark_ = false;
  bool firstItemString_ = false;
  Statement statement_ = Statement::kKeyword;
  std::size_t keywordMatched_ = 0;
  int items_ = 0;
  int digits_ = 0;
  int value_ = 0;
  FixedText<20> trailing_;
  Problem wrongStatement_;
  std::array<bool, kMostListingLines> seen_{};
  std::array<std::uint8_t, std::size_t{kMostListingLines} * kBytesPerDataLine> lineBytes_{};
  // Whether a copy of the line where each size's attribute remark stands is a remark.
  std::array<bool, kSizeCount> remarkFound_{};
  std::array<Problem, kSizeCount> problems_{};
  std::array<int, kSizeCount> problemCounts_{};
};

struct ListingReader {
  // Reads `input` to its end (or its first Ctrl-Z byte; carriage returns dropped) and fills
  // `screen` from the listing numbered from `firstLineNumber`, as ListingParser reads it; a
  // packed listing is refused, naming cellconv, which reads it. Returns true when the screen is
  // complete; else false, with `error` saying what is wrong (naming the BASIC line) or why the
  // input could not be read.
  static bool read(std::FILE* input, int firstLineNumber, ListedScreen* screen, std::string* error);
};
