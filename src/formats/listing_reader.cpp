#include "formats/listing_reader.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/listing_format.hpp"
#include "io/error_text.hpp"
#include "io/fixed_text.hpp"
#include "io/text_input.hpp"

namespace {

constexpr int kDataLineCount = 2 * kDataLinesPerPlane;
// Larger than any line number; digits beyond it no longer change which line it is.
constexpr int kNumberCap = 1000000;
constexpr std::string_view kDataKeyword = "DATA";
constexpr char kTokenizedMark = '\xFF';
constexpr char kProtectedMark = '\xFE';
constexpr const char* kTokenizedMessage =
    "the program is saved in tokenized form; save it as text (SAVE \"NAME\",A) and try again";
constexpr const char* kProtectedMessage =
    "the program is saved protected (SAVE \"NAME\",P), which no tool can read back; use a copy "
    "saved as text (SAVE \"NAME\",A)";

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

bool startsWithRemark(std::string_view text) {
  const auto upper = [](char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
  };
  return text.substr(0, 1) == "'" ||
         (text.size() >= 3 && upper(text[0]) == 'R' && upper(text[1]) == 'E' &&
          upper(text[2]) == 'M');
}

// Reads the program a byte at a time, so that lines of any length need no buffer.
class ListingParser {
 public:
  ListingParser(CellImage& image, int firstLineNumber)
      : image_(image), firstLineNumber_(firstLineNumber) {}

  // What is wrong with the listing, naming its BASIC line; empty while nothing is.
  [[nodiscard]] std::string_view problem() const { return problem_.view(); }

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
      case State::kRemark:
      case State::kAfterItems:
        return trailingText(byte);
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
        failAt(dataLineNumber(index), "DATA line missing");
        return;
      }
    }
  }

 private:
  enum class State : std::uint8_t {
    kLineStart,  // blanks before a line number
    kLineNumber,
    kOtherLine,  // a line outside the listing, skipped to its end
    kRemark,     // one of the listing's two remark lines, after its number
    kKeyword,    // blanks, then the letters of DATA
    kItemStart,  // blanks before an item's digits
    kItemDigits,
    kItemEnd,     // blanks after an item's digits
    kAfterItems,  // what follows a colon after the eighth item
  };

  // The line number of DATA line `index` (0-249).
  [[nodiscard]] int dataLineNumber(int index) const {
    const int remarksBefore = index < kDataLinesPerPlane ? 1 : 2;
    return firstLineNumber_ + (index + remarksBefore) * kLineStep;
  }

  // The line number has ended at `byte`. Lines outside the listing's range are skipped; within
  // it, every line must be the listing's own, since BASIC would READ any DATA there.
  bool startLine(char byte) {
    const int offset = lineNumber_ - firstLineNumber_;
    if (offset < 0 || offset > kLastLineOffset) {
      state_ = State::kOtherLine;
      return feed(byte);
    }
    currentLine_ = lineNumber_;
    if (offset % kLineStep != 0) {
      return fail("not part of the listing");
    }
    trailing_ = {};
    if (offset == 0 || offset == kAttrRemarkOffset) {
      state_ = State::kRemark;
      return feed(byte);
    }
    const int line = offset / kLineStep;
    lineIndex_ = line < kDataLinesPerPlane + 1 ? line - 1 : line - 2;
    auto& seen = seen_[static_cast<std::size_t>(lineIndex_)];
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
    // BASIC ends a DATA statement at a colon as at the end of its line.
    if (byte == ',' || byte == '\n' || byte == ':') {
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
      state_ = byte == ':' ? State::kAfterItems : State::kLineStart;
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

  // The text of a remark line, or what follows the colon after a DATA line's items: only a
  // remark may stand there, so that the line gives BASIC nothing more to READ or to run. Its
  // start is kept, printable, to name it in a message.
  bool trailingText(char byte) {
    if (byte != '\n') {
      if (!(trailing_.view().empty() && isBlank(byte))) {
        trailing_.append(byte >= ' ' && byte <= '~' ? std::string_view(&byte, 1) : "?");
      }
      return true;
    }
    const bool remark = startsWithRemark(trailing_.view());
    const bool empty = trailing_.view().empty();
    const bool inRemarkLine = state_ == State::kRemark;
    state_ = State::kLineStart;
    if (inRemarkLine && !remark) {
      return fail("not a remark");
    }
    if (!inRemarkLine && !remark && !empty) {
      const bool cut = trailing_.overflowed();
      return fail("\"%.*s%s\" follows the items; only a remark may", static_cast<int>(trailing_.view().size()),
                  trailing_.view().data(), cut ? "..." : "");
    }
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
    return failAt(currentLine_, what, args...);
  }

  template <typename... Args>
  bool failAt(int lineNumber, const char* what, Args... args) {
    problem_.appendf("line %d: ", lineNumber);
    problem_.appendf(what, args...);
    return false;
  }

  CellImage& image_;
  FixedText<160> problem_;
  int firstLineNumber_;
  State state_ = State::kLineStart;
  int lineNumber_ = 0;
  int currentLine_ = 0;
  int lineIndex_ = 0;
  std::size_t keywordMatched_ = 0;
  int items_ = 0;
  int digits_ = 0;
  int value_ = 0;
  FixedText<20> trailing_;
  std::array<bool, kDataLineCount> seen_{};
};

}  // namespace

bool ListingReader::read(std::FILE* input, int firstLineNumber, CellImage* image,
                         std::string* error) {
  ListingParser parser(*image, firstLineNumber);
  TextInput text(input);
  std::string_view piece = text.next();
  // A program saved in the interpreter's tokenized form starts with 0xFF, or with 0xFE when
  // it is protected; only a program saved as text holds readable DATA lines.
  if (!piece.empty() && (piece[0] == kTokenizedMark || piece[0] == kProtectedMark)) {
    *error = piece[0] == kTokenizedMark ? kTokenizedMessage : kProtectedMessage;
    return false;
  }
  bool whole = true;
  for (; whole && !piece.empty(); piece = text.next()) {
    // The parser changes with every byte, so this is a loop, not a predicate.
    for (const char byte : piece) {
      // cppcheck-suppress useStlAlgorithm
      if (!parser.feed(byte)) {
        whole = false;
        break;
      }
    }
  }
  if (whole && text.isUtf16()) {
    *error = kUtf16Message;
    return false;
  }
  if (whole && text.error() != 0) {
    *error = readErrorText(text.error());
    return false;
  }
  if (whole) {
    parser.finish();
  }
  *error = parser.problem();
  return error->empty();
}
