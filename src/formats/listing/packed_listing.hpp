// The packed listing of a text screen, as cellconv writes and reads it: lines numbered from a
// first line F in steps of 10, CR LF line ends, each at most 255 characters of printable ASCII:
//   F    REM packed screen 40 x 25
//   F+10 DATA "K<..."
//   ...
// The remark tells a reader what follows; each DATA line holds one quoted string of the packed
// coding (packed_coding.hpp), the first beginning with the screen's size. RESTORE F before
// READing it, as examples/drawpacked.bas does.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "formats/screen/screen.hpp"

// The packed listing of a text screen numbered from `firstLineNumber`. Refuses any other size
// of screen, and a first line from which the listing would end past BASIC's largest line
// number. Returns true, or false with `error` set.
bool writePackedListing(const Screen& screen, int firstLineNumber, std::string* bytes,
                        std::string* error);

// True when `text`, what follows a line's number, is the first line of a packed listing as
// writePackedListing writes it, in any letter case (as an editor may change it, and as BASIC
// takes its keywords): blanks, REM, then " packed screen C x R" for a text screen of C columns
// and R rows, which goes to `size`.
bool isPackedRemark(std::string_view text, ScreenSize* size = nullptr);

// Reads the packed listing numbered from F out of a program's lines numbered F to F +
// kListingSpan (listing_layout.hpp), as NumberedLines (program_text.hpp) hands them. Line F is
// the packed remark, whose size must be the coding's; or, changed by an editor or dropped by a
// cruncher, any remark or no line at all, the coding giving the size. Lines after the listing's
// last are the program's own; any other line between them is refused, as BASIC would READ its
// DATA, and so is a DATA line given twice and a line longer than BASIC holds. Each line's text
// is kept until the program has ended, at most kMostLineCharacters.
class PackedListingParser {
 public:
  explicit PackedListingParser(int firstLineNumber) : firstLineNumber_(firstLineNumber) {}

  void startLine(int number, bool twice);
  void lineByte(char byte);
  void endLine(std::size_t characters);

  // The program has ended: fills `screen` when the listing is whole; else says in `error` what
  // is wrong, naming the line.
  bool finish(Screen* screen, std::string* error) const;

 private:
  struct Line {
    std::string text;  // what follows the number, up to the line feed
    bool twice = false;
    std::size_t characters = 0;  // of its longest copy, the whole line
  };

  int firstLineNumber_;
  std::map<int, Line> lines_;
  Line* current_ = nullptr;
};

// Reads the packed listing numbered from `firstLineNumber` out of a program's text (carriage
// returns already dropped) into `screen`, as PackedListingParser reads it. Returns true, or
// false with `error` naming the line that is wrong.
bool readPackedListing(std::string_view program, int firstLineNumber, Screen* screen,
                       std::string* error);
