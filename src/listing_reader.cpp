#include "listing_reader.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "listing_format.hpp"
#include "text_input.hpp"

namespace {

constexpr int kDataLineCount = 2 * kDataLinesPerPlane;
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

// Index 0-249 of the DATA line with this BASIC line number, or -1 for any other line.
int dataLineIndex(int lineNumber) {
  for (const int first : {kFirstCharDataLine, kFirstAttrDataLine}) {
    const int offset = lineNumber - first;
    if (offset >= 0 && offset % kLineStep == 0 && offset / kLineStep < kDataLinesPerPlane) {
      const int inPlane = offset / kLineStep;
      return first == kFirstCharDataLine ? inPlane : kDataLinesPerPlane + inPlane;
    }
  }
  return -1;
}

int lineNumberOf(int index) {
  return index < kDataLinesPerPlane ? kFirstCharDataLine + index * kLineStep
                                    : kFirstAttrDataLine + (index - kDataLinesPerPlane) * kLineStep;
}

// Reads the program a byte at a time, so that lines of any length need no buffer.
class ListingParser {
 public:
  ListingParser(CellImage& image, ListingResult& result) : image_(image), result_(result) {}

  // Takes the next byte; returns false once a problem has been found.
  bool feed(char byte) {
    switch (state_) {
      case State::kLineStart:
        if (isDigit(byte)) {
          lineNumber_ = byte - '0';
          state_ = State::kLineNumber;
        } else if (!isBlank(byte) && byte != '\n') {
          state_ = State::kOtherLine;
        }
        return true;
      case State::kLineNumber:
        if (isDigit(byte)) {
          lineNumber_ = lineNumber_ < kNumberCap ? lineNumber_ * 10 + (byte - '0') : kNumberCap;
          return true;
        }
        return startLine(byte);
      case State::kOtherLine:
        if (byte == '\n') {
          state_ = State::kLineStart;
        }
        return true;
      case State::kKeyword:
        return keyword(byte);
      case State::kItemStart:
      case State::kItemDigits:
      case State::kItemEnd:
        return item(byte);
    }
    return true;
  }

  // The input has ended: ends its last line, then checks that no DATA line is missing.
  void finish() {
    if (state_ != State::kLineStart && !feed('\n')) {
      return;
    }
    for (int index = 0; index < kDataLineCount; ++index) {
      if (!seen_[static_cast<std::size_t>(index)]) {
        failAt(lineNumberOf(index), "DATA line missing");
        return;
      }
    }
  }

 private:
  enum class State : std::uint8_t {
    kLineStart,  // blanks before a line number
    kLineNumber,
    kOtherLine,  // a line that is not one of the DATA lines, skipped to its end
    kKeyword,    // blanks, then the letters of DATA
    kItemStart,  // blanks before an item's digits
    kItemDigits,
    kItemEnd,  // blanks after an item's digits
  };

  // The line number has ended at `byte`: a DATA line is read, any other line skipped.
  bool startLine(char byte) {
    const int index = dataLineIndex(lineNumber_);
    if (index < 0) {
      state_ = State::kOtherLine;
      return feed(byte);
    }
    lineIndex_ = index;
    auto& seen = seen_[static_cast<std::size_t>(index)];
    if (seen) {
      return fail("DATA line given twice");
    }
    seen = true;
    keywordMatched_ = 0;
    state_ = State::kKeyword;
    return feed(byte);
  }

  bool keyword(char byte) {
    if (keywordMatched_ == 0 && isBlank(byte)) {
      return true;
    }
    const char upper = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
    if (upper != kDataKeyword[keywordMatched_]) {
      return fail("not a DATA statement");
    }
    if (++keywordMatched_ == kDataKeyword.size()) {
      items_ = 0;
      startItem();
    }
    return true;
  }

  void startItem() {
    digits_ = 0;
    value_ = 0;
    state_ = State::kItemStart;
  }

  bool item(char byte) {
    const int digit = hexValue(byte);
    if (isBlank(byte)) {
      if (state_ == State::kItemDigits) {
        state_ = State::kItemEnd;
      }
      return true;
    }
    if (byte == ',' || byte == '\n') {
      if (digits_ == 0) {
        return badItem();
      }
      store();
      if (byte == ',') {
        if (items_ == kBytesPerDataLine) {
          return fail("more than %d items", kBytesPerDataLine);
        }
        startItem();
        return true;
      }
      if (items_ != kBytesPerDataLine) {
        return fail("%d items, expected %d", items_, kBytesPerDataLine);
      }
      state_ = State::kLineStart;
      return true;
    }
    if (digit < 0 || state_ == State::kItemEnd || digits_ == 2) {
      return badItem();
    }
    value_ = value_ * 16 + digit;
    ++digits_;
    state_ = State::kItemDigits;
    return true;
  }

  void store() {
    const bool chars = lineIndex_ < kDataLinesPerPlane;
    const int line = chars ? lineIndex_ : lineIndex_ - kDataLinesPerPlane;
    auto& plane = chars ? image_.charPlane : image_.attrPlane;
    const auto cell =
        static_cast<std::size_t>(line) * kBytesPerDataLine + static_cast<std::size_t>(items_);
    plane[cell] = static_cast<std::uint8_t>(value_);
    ++items_;
  }

  bool badItem() { return fail("item %d is not one or two hex digits", items_ + 1); }

  template <typename... Args>
  bool fail(const char* what, Args... args) {
    return failAt(lineNumberOf(lineIndex_), what, args...);
  }

  template <typename... Args>
  bool failAt(int lineNumber, const char* what, Args... args) {
    result_.problem.appendf("line %d: ", lineNumber);
    result_.problem.appendf(what, args...);
    return false;
  }

  CellImage& image_;
  ListingResult& result_;
  State state_ = State::kLineStart;
  int lineNumber_ = 0;
  int lineIndex_ = 0;
  std::size_t keywordMatched_ = 0;
  int items_ = 0;
  int digits_ = 0;
  int value_ = 0;
  std::array<bool, kDataLineCount> seen_{};
};

}  // namespace

ListingResult ListingReader::read(std::FILE* input, CellImage& image) {
  ListingResult result;
  ListingParser parser(image, result);
  TextInput text(input);
  bool first = true;
  for (std::string_view piece = text.next(); !piece.empty(); piece = text.next()) {
    // A program saved in the interpreter's tokenized form starts with 0xFF, or 0xFE when
    // protected; only a program saved as text holds readable DATA lines.
    if (first && (piece[0] == '\xFF' || piece[0] == '\xFE')) {
      result.problem.append(
          "the program is saved in tokenized form; save it as text (SAVE \"NAME\",A) and try "
          "again");
      return result;
    }
    first = false;
    if (!std::all_of(piece.begin(), piece.end(),
                     [&parser](char byte) { return parser.feed(byte); })) {
      return result;
    }
  }
  result.readError = text.error();
  if (result.readError == 0) {
    parser.finish();
  }
  return result;
}
