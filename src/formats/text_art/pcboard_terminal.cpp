/*
 * Turns a stream of bytes into picture cells, holding back those that may belong to an @ code
 * until they complete one or rule it out. Bytes enter at feed(), which passes them to text() while
 * nothing is held and otherwise asks held() for a verdict. Bytes that make no code go through
 * feed() again without their '@'. finish() must follow the last byte, or what is still held is
 * never drawn.
 */
#include "formats/text_art/pcboard_terminal.hpp"

#include <algorithm>
#include <string_view>

#include "formats/text_art/ansi_terminal.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::string_view kClearCode = "@CLS@";

// The columns a TAB moves on.
constexpr std::uint64_t kTabColumns = 8;

// A colour digit's value, or -1 for a byte that makes no picture.
int digitValue(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    return byte - '0';
  }
  if (byte >= 'A' && byte <= 'F') {
    return byte - 'A' + 10;
  }
  return byte < 'G' ? 0 : -1;
}

}  // namespace

void PcboardTerminal::feed(std::uint8_t byte) {
  if (!error_.empty()) {
    return;
  }
  if (codeLength_ == 0) {
    if (byte == '@') {
      code_[codeLength_++] = byte;
    } else {
      text(byte);
    }
    return;
  }
  code_[codeLength_++] = byte;
  switch (held()) {
    case Code::kPartial:
      return;
    case Code::kColours:
      codeLength_ = 0;
      colours();
      return;
    case Code::kClear:
      codeLength_ = 0;
      picture_.clear();
      column_ = 0;
      row_ = 0;
      return;
    case Code::kNone:
      dropAt();
      return;
  }
}

// An 'X' settles the kind, leaving colours() to check the digits. Either kind is decided by the
// fifth byte, so code_ cannot overflow.
PcboardTerminal::Code PcboardTerminal::held() const {
  if (codeLength_ < 2) {
    return Code::kPartial;
  }
  if (code_[1] == 'X') {
    return codeLength_ == 4 ? Code::kColours : Code::kPartial;
  }
  for (std::size_t at = 1; at < codeLength_; ++at) {
    if (code_[at] != static_cast<std::uint8_t>(kClearCode[at])) {
      return Code::kNone;
    }
  }
  return codeLength_ == kClearCode.size() ? Code::kClear : Code::kPartial;
}

void PcboardTerminal::dropAt() {
  // A copy, because feed() may refill code_ during the replay: "@C@" draws 'C' and then holds its
  // last '@'.
  const std::array<std::uint8_t, kLongestCode> rest = code_;
  const std::size_t length = codeLength_;
  codeLength_ = 0;
  for (std::size_t at = 1; at < length; ++at) {
    feed(rest[at]);
  }
}

void PcboardTerminal::finish() {
  // One pass can leave a later '@' held: "@X@" needs two.
  while (codeLength_ > 0 && error_.empty()) {
    dropAt();
  }
}

void PcboardTerminal::colours() {
  const int background = digitValue(code_[2]);
  const int foreground = digitValue(code_[3]);
  if (background < 0 || foreground < 0) {
    const std::uint8_t wrong = background < 0 ? code_[2] : code_[3];
    FixedText<200> message;
    message.appendf("@X at column %llu, row %llu (from 0) is followed by ",
                 static_cast<unsigned long long>(column_), static_cast<unsigned long long>(row_));
    if (wrong > ' ' && wrong < 0x7F) {
      message.appendf("'%c'", static_cast<char>(wrong));
    } else {
      message.appendf("byte %u", wrong);
    }
    message.append(", not a colour digit (0-9, A-F)");
    error_ = message.view();
    return;
  }
  if (background >= 8) {
    picture_.markIceColors();  // all 16 backgrounds show
  }
  // "@X1F" gives 0x1F.
  attribute_ = static_cast<std::uint8_t>(background << 4U | foreground);
}

void PcboardTerminal::text(std::uint8_t byte) {
  switch (byte) {
    case kCarriageReturn:
      return;
    case kLineFeed:
      newLine();
      return;
    case kTab:
      column_ += kTabColumns;
      // At width 80, a TAB from column 72 wraps; one from 75 reaches 83 and does not.
      if (column_ == width_) {
        newLine();
      }
      return;
    default:
      draw(byte);
  }
}

void PcboardTerminal::draw(std::uint8_t character) {
  // Callers can bypass feed(), so held bytes are drawn first to keep the order; from text()
  // nothing is held.
  finish();
  picture_.put(column_, row_, character, attribute_);
  if (++column_ == width_) {
    newLine();
  }
}

void PcboardTerminal::newLine() {
  column_ = 0;
  row_ = std::min(row_ + 1, kRowLimit);
}
