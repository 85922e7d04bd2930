#include "formats/listing_reader.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/program_text.hpp"
#include "io/error_text.hpp"
#include "io/fixed_text.hpp"
#include "io/text_input.hpp"

namespace {

constexpr std::size_t kSizeCount = kTextScreens.size();
// The lines of the largest listing: until the size is known, any of them may be the listing's.
constexpr int kMostLines = listingLineCount(kLargestTextCells);
constexpr int kLastOffsetOfAll = lastLineOffset(kLargestTextCells);
// Larger than any line number; digits beyond it no longer change which line it is.
constexpr int kNumberCap = 1000000;
constexpr std::string_view kDataKeyword = "DATA";

bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }
bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

int hexValue(char byte) {
  if (isDigit(byte)) {
    return byte - '0';
  }
  if (byte >= 'A' && byte <= 'F') {
    return byte - 'A' + 10;
  }
  if (byte >= 'a' && byte <= 'f') {
    return byte - 'a' + 10;
  }
  return -1;
}

// What the first line of a packed listing says after its REM.
constexpr std::string_view kPackedRemark = "packed screen";

bool startsWithRemark(std::string_view text) {
  const auto upper = [](char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
  };
  return text.substr(0, 1) == "'" ||
         (text.size() >= 3 && upper(text[0]) == 'R' && upper(text[1]) == 'E' &&
          upper(text[2]) == 'M');
}

// Where the lines of the listing of a screen of each size stand, counted in lines from the
// first: the attribute remark, and the last line.
constexpr int attrRemarkLine(std::size_t size) {
  return attrRemarkOffset(cellsOf(kTextScreens[size])) / kLineStep;
}
constexpr int lastLine(std::size_t size) {
  return lastLineOffset(cellsOf(kTextScreens[size])) / kLineStep;
}

using Problem = FixedText<160>;

// Reads the program a byte at a time, so that lines of any length need no buffer. Which lines
// are the listing's, and what each must be, depends on the screen's size, which only the
// attribute remark tells; so every line that could be the listing's is judged as the listing
// of each size would judge it, and the first problem of each is kept until the size is known.
class ListingParser {
 public:
  explicit ListingParser(int firstLineNumber) : firstLineNumber_(firstLineNumber) {}

  // Takes the next byte.
  void feed(char byte) {
    switch (state_) {
      case State::kLineStart:
        if (isDigit(byte)) {
          lineNumber_ = byte - '0';
          state_ = State::kLineNumber;
        } else if (!isBlank(byte) && byte != '\n') {
          state_ = State::kOtherLine;
        }
        return;
      case State::kLineNumber:
        if (isDigit(byte)) {
          lineNumber_ = lineNumber_ < kNumberCap ? lineNumber_ * 10 + (byte - '0') : kNumberCap;
          return;
        }
        startLine(byte);
        return;
      case State::kOtherLine:
        if (byte == '\n') {
          state_ = State::kLineStart;
        }
        return;
      case State::kListingLine:
        listingLine(byte);
        return;
    }
  }

  // The input has ended: ends its last line, finds the size, and fills `screen` when the
  // listing of that size is whole; else says in `error` what is wrong.
  bool finish(ListedScreen* screen, std::string* error) {
    if (state_ != State::kLineStart) {
      feed('\n');
    }
    if (packed_) {
      *error = "the listing is a packed screen, written by cellconv --packed, which only cellconv "
               "reads: cellconv GAME.BAS screen.csv";
      return false;
    }
    const auto* const found = std::find(remarkFound_.begin(), remarkFound_.end(), true);
    if (found == remarkFound_.end()) {
      *error = missingAttrRemark().view();
      return false;
    }
    const auto size = static_cast<std::size_t>(found - remarkFound_.begin());
    if (!checkLastLineNumber(firstLineNumber_, kTextScreens[size], error)) {
      return false;
    }
    if (!problems_[size].view().empty()) {
      *error = problems_[size].view();
      return false;
    }
    for (int line = 1; line <= lastLine(size); ++line) {
      if (line != attrRemarkLine(size) && !seen_[static_cast<std::size_t>(line)]) {
        Problem problem;
        problem.appendf("line %d: DATA line missing", firstLineNumber_ + line * kLineStep);
        *error = problem.view();
        return false;
      }
    }
    // The DATA lines of each plane follow its remark line, eight bytes each.
    const std::size_t cells = cellsOf(kTextScreens[size]);
    const auto attrStart = static_cast<std::size_t>(attrRemarkLine(size) + 1) * kBytesPerDataLine;
    screen->size = kTextScreens[size];
    std::copy_n(lineBytes_.begin() + kBytesPerDataLine, cells, screen->charPlane.begin());
    std::copy_n(lineBytes_.begin() + static_cast<std::ptrdiff_t>(attrStart), cells,
                screen->attrPlane.begin());
    return true;
  }

 private:
  enum class State : std::uint8_t {
    kLineStart,  // blanks before a line number
    kLineNumber,
    kOtherLine,    // a line that is no listing's, skipped to its end
    kListingLine,  // a line that may be the listing's, after its number
  };
  // The line read as a DATA statement.
  enum class Statement : std::uint8_t {
    kKeyword,  // blanks, then the letters of DATA
    kItemStart,  // blanks before an item's digits
    kItemDigits,
    kItemEnd,     // blanks after an item's digits
    kAfterItems,  // what follows a colon after the eighth item
    kWhole,       // eight items, and at most a remark after them
    kWrong,       // what is wrong is in wrongStatement_
  };

  // The line number has ended at `byte`. Lines that no listing from the first line can hold
  // are skipped; a line between the listing's lines is wrong for every listing that spans it,
  // since BASIC would READ any DATA there.
  void startLine(char byte) {
    const int offset = lineNumber_ - firstLineNumber_;
    state_ = State::kOtherLine;
    if (offset < 0 || offset > kLastOffsetOfAll) {
      feed(byte);
      return;
    }
    if (offset % kLineStep != 0) {
      for (std::size_t size = 0; size < kSizeCount; ++size) {
        if (offset <= lastLine(size) * kLineStep) {
          noteProblem(size, "not part of the listing");
        }
      }
      feed(byte);
      return;
    }
    line_ = offset / kLineStep;
    bool& seen = seen_[static_cast<std::size_t>(line_)];
    seenBefore_ = seen;
    seen = true;
    head_ = {};
    trailing_ = {};
    keywordMatched_ = 0;
    statement_ = Statement::kKeyword;
    state_ = State::kListingLine;
    listingLine(byte);
  }

  // A byte of a line that may be the listing's, read both as a remark and as a DATA statement.
  void listingLine(char byte) {
    statementByte(byte);
    if (byte != '\n') {
      if (!(head_.view().empty() && isBlank(byte))) {
        head_.append(std::string_view(&byte, 1));
        if (line_ == 0) {
          firstLineText_.append(std::string_view(&byte, 1));
        }
      }
      return;
    }
    state_ = State::kLineStart;
    // What the line is to the listing of each size that spans it.
    const bool remark = startsWithRemark(head_.view());
    if (line_ == 0 && remark &&
        firstLineText_.view().find(kPackedRemark) != std::string_view::npos) {
      packed_ = true;
    }
    for (std::size_t size = 0; size < kSizeCount; ++size) {
      const bool remarkLine = line_ == 0 || line_ == attrRemarkLine(size);
      if (line_ == attrRemarkLine(size) && remark) {
        remarkFound_[size] = true;
      }
      if (line_ > lastLine(size)) {
        continue;
      }
      if (remarkLine && !remark) {
        noteProblem(size, "not a remark");
      } else if (!remarkLine && seenBefore_) {
        noteProblem(size, "DATA line given twice");
      } else if (!remarkLine && statement_ == Statement::kWrong) {
        noteProblem(size, wrongStatement_.view());
      }
    }
  }

  void statementByte(char byte) {
    switch (statement_) {
      case Statement::kKeyword:
        keyword(byte);
        return;
      case Statement::kItemStart:
      case Statement::kItemDigits:
      case Statement::kItemEnd:
        item(byte);
        return;
      case Statement::kAfterItems:
        trailingText(byte);
        return;
      case Statement::kWhole:
      case Statement::kWrong:
        return;
    }
  }

  void keyword(char byte) {
    if (keywordMatched_ == 0 && isBlank(byte)) {
      return;
    }
    const char upper = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
    if (upper != kDataKeyword[keywordMatched_]) {
      wrong("not a DATA statement");
      return;
    }
    if (++keywordMatched_ == kDataKeyword.size()) {
      items_ = 0;
      startItem();
    }
  }

  void startItem() {
    digits_ = 0;
    value_ = 0;
    statement_ = Statement::kItemStart;
  }

  void item(char byte) {
    if (isBlank(byte)) {
      if (statement_ == Statement::kItemDigits) {
        statement_ = Statement::kItemEnd;
      }
      return;
    }
    // BASIC ends a DATA statement at a colon as at the end of its line.
    if (byte == ',' || byte == '\n' || byte == ':') {
      if (digits_ == 0) {
        badItem();
        return;
      }
      store();
      if (byte == ',') {
        if (items_ == kBytesPerDataLine) {
          wrong("more than %d items", kBytesPerDataLine);
          return;
        }
        startItem();
        return;
      }
      if (items_ != kBytesPerDataLine) {
        wrong("%d items, expected %d", items_, kBytesPerDataLine);
        return;
      }
      statement_ = byte == ':' ? Statement::kAfterItems : Statement::kWhole;
      return;
    }
    const int digit = hexValue(byte);
    if (digit < 0 || statement_ == Statement::kItemEnd || digits_ == 2) {
      badItem();
      return;
    }
    value_ = value_ * 16 + digit;
    ++digits_;
    statement_ = Statement::kItemDigits;
  }

  // What follows the colon after a DATA line's items: only a remark may stand there, so that
  // the line gives BASIC nothing more to READ or to run. Its start is kept, printable, to name
  // it in a message.
  void trailingText(char byte) {
    if (byte != '\n') {
      if (!(trailing_.view().empty() && isBlank(byte))) {
        trailing_.append(byte >= ' ' && byte <= '~' ? std::string_view(&byte, 1) : "?");
      }
      return;
    }
    statement_ = Statement::kWhole;
    if (!startsWithRemark(trailing_.view()) && !trailing_.view().empty()) {
      const bool cut = trailing_.overflowed();
      wrong("\"%.*s%s\" follows the items; only a remark may",
            static_cast<int>(trailing_.view().size()), trailing_.view().data(), cut ? "..." : "");
    }
  }

  void store() {
    const auto at = static_cast<std::size_t>(line_) * kBytesPerDataLine +
                    static_cast<std::size_t>(items_);
    lineBytes_[at] = static_cast<std::uint8_t>(value_);
    ++items_;
  }

  void badItem() { wrong("item %d is not one or two hex digits", items_ + 1); }

  // The line is no well-formed DATA statement, for this reason.
  template <typename... Args>
  void wrong(const char* what, Args... args) {
    wrongStatement_ = {};
    wrongStatement_.appendf(what, args...);
    statement_ = Statement::kWrong;
  }

  // The listing of a screen of this size would refuse the current line for this reason,
  // unless it has already found a problem earlier in the input.
  void noteProblem(std::size_t size, std::string_view what) {
    Problem& problem = problems_[size];
    if (problem.view().empty()) {
      problem.appendf("line %d: %.*s", lineNumber_, static_cast<int>(what.size()), what.data());
    }
  }

  // No line where an attribute remark would stand holds one.
  [[nodiscard]] Problem missingAttrRemark() const {
    const auto at = [this](std::size_t size) {
      return firstLineNumber_ + attrRemarkLine(size) * kLineStep;
    };
    Problem problem;
    problem.appendf("line %d: ' attr remark missing: a %u x %u listing has it here", at(0),
                    kTextScreens[0].columns, kTextScreens[0].rows);
    for (std::size_t size = 1; size < kSizeCount; ++size) {
      problem.appendf(", %u x %u at %d", kTextScreens[size].columns, kTextScreens[size].rows,
                      at(size));
    }
    return problem;
  }

  int firstLineNumber_;
  State state_ = State::kLineStart;
  int lineNumber_ = 0;
  // The current line, counted in lines from the first, and whether it came before.
  int line_ = 0;
  bool seenBefore_ = false;
  FixedText<3> head_;  // the start of its text, to tell a remark
  // The start of the first line's text, and whether it is the remark of a packed screen.
  FixedText<24> firstLineText_;
  bool packed_ = false;
  Statement statement_ = Statement::kKeyword;
  std::size_t keywordMatched_ = 0;
  int items_ = 0;
  int digits_ = 0;
  int value_ = 0;
  FixedText<20> trailing_;
  Problem wrongStatement_;
  std::array<bool, kMostLines> seen_{};
  std::array<std::uint8_t, std::size_t{kMostLines} * kBytesPerDataLine> lineBytes_{};
  std::array<bool, kSizeCount> remarkFound_{};
  std::array<Problem, kSizeCount> problems_{};
};

}  // namespace

bool ListingReader::read(std::FILE* input, int firstLineNumber, ListedScreen* screen,
                         std::string* error) {
  TextInput text(input);
  std::string_view piece = text.next();
  if (!savedAsText(piece, error)) {
    return false;
  }
  ListingParser parser(firstLineNumber);
  for (; !piece.empty(); piece = text.next()) {
    // The parser changes with every byte, so this is a loop, not an algorithm.
    for (const char byte : piece) {
      // cppcheck-suppress useStlAlgorithm
      parser.feed(byte);
    }
  }
  if (text.isUtf16()) {
    *error = kUtf16Message;
    return false;
  }
  if (text.error() != 0) {
    *error = readErrorText(text.error());
    return false;
  }
  return parser.finish(screen, error);
}

bool ListingReader::parse(std::string_view text, int firstLineNumber, ListedScreen* screen,
                          std::string* error) {
  ListingParser parser(firstLineNumber);
  for (const char byte : text) {
    // cppcheck-suppress useStlAlgorithm
    parser.feed(byte);
  }
  return parser.finish(screen, error);
}
