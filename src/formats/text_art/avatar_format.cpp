#include "formats/text_art/avatar_format.hpp"

#include <algorithm>
#include <array>

#include "formats/art/sauce.hpp"
#include "formats/text_art/ansi_terminal.hpp"
#include "formats/text_art/text_art_bytes.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::uint8_t kCommand = 0x16;      // ^V, before a command's code
constexpr std::uint8_t kRepeat = 0x19;       // ^Y
constexpr std::uint8_t kClearScreen = 0x0C;  // ^L
// The attribute ^L leaves: cyan on black.
constexpr std::uint8_t kClearedAttribute = 0x03;

// The codes after ^V.
constexpr std::uint8_t kSetAttribute = 0x01;
constexpr std::uint8_t kBlink = 0x02;
constexpr std::uint8_t kUp = 0x03;
constexpr std::uint8_t kDown = 0x04;
constexpr std::uint8_t kLeft = 0x05;
constexpr std::uint8_t kRight = 0x06;
constexpr std::uint8_t kClearToEndOfLine = 0x07;
constexpr std::uint8_t kPosition = 0x08;
constexpr std::uint8_t kClearArea = 0x0C;
constexpr std::uint8_t kRepeatPattern = 0x19;

// What the AVT/0+ commands that are not read do, for the message that refuses them.
const char* unreadCommand(std::uint8_t code) {
  switch (code) {
    case 0x09:
      return "insert mode";
    case 0x0A:
      return "scroll an area up";
    case 0x0B:
      return "scroll an area down";
    case 0x0D:
      return "fill an area";
    case 0x0E:
      return "delete a character";
    default:
      return nullptr;
  }
}

// Avatar's commands on the ANSI terminal, which draws the text between them.
class AvatarTerminal {
 public:
  AvatarTerminal(Picture& picture, std::uint64_t width, bool iceColors)
      : picture_(picture), width_(width), terminal_(picture, width, iceColors) {}

  // The next byte of the file. Returns false, with error() set, at a command that is not read.
  bool feed(std::uint8_t byte);

  // Where a Ctrl-Z ends the picture: in the text, not among a command's bytes.
  [[nodiscard]] bool inText() const { return stage_ == Stage::kText; }

  // The command the file ends inside, or nullptr when it ends in the text.
  [[nodiscard]] const char* cutShort() const;

  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  enum class Stage : std::uint8_t {
    kText,
    kCode,            // after ^V
    kAttribute,       // after ^V^A
    kRow,             // after ^V^H
    kColumn,          // after ^V^H r
    kCharacter,       // after ^Y
    kCount,           // after ^Y c
    kAreaAttribute,   // after ^V^L
    kAreaRows,        // after ^V^L a
    kAreaColumns,     // after ^V^L a r
    kPatternLength,   // after ^V^Y
    kPattern,         // within ^V^Y's pattern
    kPatternCount,    // after ^V^Y n and the pattern
  };

  bool code(std::uint8_t byte);

  // Blanks `rows` rows of `columns` cells from the cursor down and right, as far as the right
  // edge, in the current colours; the cursor stays.
  void clearArea(std::uint64_t rows, std::uint64_t columns);

  Picture& picture_;
  std::uint64_t width_;
  AnsiTerminal terminal_;
  Stage stage_ = Stage::kText;
  std::uint64_t offset_ = 0;     // of the next byte in the file
  std::uint64_t commandAt_ = 0;  // the offset of the last ^V
  std::uint8_t first_ = 0;       // the row of ^V^H, the character of ^Y, the rows of ^V^L
  std::array<std::uint8_t, 255> pattern_{};
  std::size_t patternLength_ = 0;
  std::size_t patternHeld_ = 0;
  std::string error_;
};

bool AvatarTerminal::feed(std::uint8_t byte) {
  const std::uint64_t offset = offset_++;
  const Stage stage = stage_;
  stage_ = Stage::kText;
  switch (stage) {
    case Stage::kText:
      if (byte == kCommand) {
        stage_ = Stage::kCode;
        commandAt_ = offset;
      } else if (byte == kRepeat) {
        stage_ = Stage::kCharacter;
      } else if (byte == kClearScreen) {
        terminal_.clearScreen();
        terminal_.setAttribute(kClearedAttribute);
      } else if (byte == kCarriageReturn) {
        // As on a terminal, back to the start of the row; a CR LF pair is one line end.
        terminal_.moveTo(0, terminal_.row());
      } else {
        terminal_.feed(byte);
      }
      return true;
    case Stage::kCode:
      return code(byte);
    case Stage::kAttribute:
      terminal_.setAttribute(byte);
      return true;
    case Stage::kRow:
      first_ = byte;
      stage_ = Stage::kColumn;
      return true;
    case Stage::kColumn:
      terminal_.moveTo(byte == 0 ? 0 : byte - 1U, first_ == 0 ? 0 : first_ - 1U);
      return true;
    case Stage::kCharacter:
      first_ = byte;
      stage_ = Stage::kCount;
      return true;
    case Stage::kCount:
      for (unsigned count = 0; count < byte; ++count) {
        terminal_.draw(first_);
      }
      return true;
    case Stage::kAreaAttribute:
      terminal_.setAttribute(byte);
      stage_ = Stage::kAreaRows;
      return true;
    case Stage::kAreaRows:
      first_ = byte;
      stage_ = Stage::kAreaColumns;
      return true;
    case Stage::kAreaColumns:
      clearArea(first_, byte);
      return true;
    case Stage::kPatternLength:
      patternLength_ = byte;
      patternHeld_ = 0;
      stage_ = byte == 0 ? Stage::kPatternCount : Stage::kPattern;
      return true;
    case Stage::kPattern:
      pattern_[patternHeld_++] = byte;
      stage_ = patternHeld_ == patternLength_ ? Stage::kPatternCount : Stage::kPattern;
      return true;
    case Stage::kPatternCount:
      for (unsigned count = 0; count < byte && !picture_.tooLarge(); ++count) {
        for (std::size_t at = 0; at < patternLength_; ++at) {
          terminal_.draw(pattern_[at]);
        }
      }
      return true;
  }
  return true;
}

bool AvatarTerminal::code(std::uint8_t byte) {
  switch (byte) {
    case kSetAttribute:
      stage_ = Stage::kAttribute;
      return true;
    case kBlink:
      terminal_.setAttribute(terminal_.attribute() | 0x80U);
      return true;
    case kUp:
      terminal_.up(1);
      return true;
    case kDown:
      terminal_.down(1);
      return true;
    case kLeft:
      terminal_.left(1);
      return true;
    case kRight:
      terminal_.right(1);
      return true;
    case kClearToEndOfLine:
      terminal_.clearToEndOfLine();
      return true;
    case kPosition:
      stage_ = Stage::kRow;
      return true;
    case kClearArea:
      stage_ = Stage::kAreaAttribute;
      return true;
    case kRepeatPattern:
      stage_ = Stage::kPatternLength;
      return true;
    default:
      break;
  }
  // Any other code is refused rather than guessed at: its arguments, drawn as text, would
  // put characters on the screen that the file never shows.
  FixedText<160> problem;
  if (byte < 0x20) {
    problem.appendf("^V^%c", static_cast<char>('@' + byte));
  } else {
    problem.appendf("^V followed by 0x%02X", unsigned{byte});
  }
  if (const char* unread = unreadCommand(byte)) {
    problem.appendf(" (%s) at byte %llu is an Avatar command that is not read", unread,
                    static_cast<unsigned long long>(commandAt_));
  } else {
    problem.appendf(" at byte %llu is no Avatar command",
                    static_cast<unsigned long long>(commandAt_));
  }
  error_ = problem.view();
  return false;
}

void AvatarTerminal::clearArea(std::uint64_t rows, std::uint64_t columns) {
  // A row at a time, as one run: an area costs its rows, never a call for each cell.
  const std::uint64_t end = std::min(width_, picture_.columns());
  const std::uint64_t column = terminal_.column();
  const std::uint64_t top = terminal_.row();
  if (column >= end) {
    return;
  }
  const std::uint64_t count = std::min(columns, end - column);
  for (std::uint64_t row = top; row < top + rows && row < kRowLimit && !picture_.tooLarge();
       ++row) {
    picture_.putRun(row * picture_.columns() + column, count, ' ', terminal_.attribute());
  }
}

const char* AvatarTerminal::cutShort() const {
  switch (stage_) {
    case Stage::kText:
      return nullptr;
    case Stage::kCode:
      return "^V, whose command is missing";
    case Stage::kAttribute:
      return "^V^A (attribute), whose attribute is missing";
    case Stage::kRow:
      return "^V^H (cursor position), whose row and column are missing";
    case Stage::kColumn:
      return "^V^H (cursor position), whose column is missing";
    case Stage::kCharacter:
      return "^Y (repeat), whose character and count are missing";
    case Stage::kCount:
      return "^Y (repeat), whose count is missing";
    case Stage::kAreaAttribute:
      return "^V^L (clear an area), whose attribute, rows and columns are missing";
    case Stage::kAreaRows:
      return "^V^L (clear an area), whose rows and columns are missing";
    case Stage::kAreaColumns:
      return "^V^L (clear an area), whose columns are missing";
    case Stage::kPatternLength:
      return "^V^Y (repeat a pattern), whose length, pattern and count are missing";
    case Stage::kPattern:
      return "^V^Y (repeat a pattern), whose pattern is cut short";
    case Stage::kPatternCount:
      return "^V^Y (repeat a pattern), whose count is missing";
  }
  return nullptr;
}

}  // namespace

bool readAvatar(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
                std::string* error) {
  SauceScan scan;
  if (!scanSauce(input, &scan, error)) {
    return false;
  }
  const std::uint64_t width = takeSauce(scan, columns, kBoardWidth, false, picture);
  picture->extendTo(width, 0);
  AvatarTerminal terminal(*picture, width, picture->iceColors());
  if (!feedTextArt(
          input, scan.pictureEnd,
          [&terminal](std::uint8_t byte) { return terminal.feed(byte); },
          [&terminal] { return terminal.inText(); }, error)) {
    return false;
  }
  if (!terminal.error().empty()) {
    *error = terminal.error();
    return false;
  }
  if (const char* cut = terminal.cutShort(); cut != nullptr && !picture->tooLarge()) {
    *error = std::string("the file ends inside ") + cut;
    return false;
  }
  return true;
}
