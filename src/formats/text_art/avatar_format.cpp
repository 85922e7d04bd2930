#include "formats/text_art/avatar_format.hpp"

#include "formats/art/sauce.hpp"
#include "formats/text_art/ansi_terminal.hpp"
#include "formats/text_art/text_art_bytes.hpp"

namespace {

// The width of a board's screen, when the file does not give another.
constexpr std::uint64_t kBoardWidth = 80;

constexpr std::uint8_t kCommand = 0x16;      // ^V, before a command's code
constexpr std::uint8_t kRepeat = 0x19;       // ^Y
constexpr std::uint8_t kClearScreen = 0x0C;  // ^L
// The attribute ^L leaves: cyan on black.
constexpr std::uint8_t kClearedAttribute = 0x03;

// Avatar's commands on the ANSI terminal, which draws the text between them.
class AvatarTerminal {
 public:
  AvatarTerminal(Picture& picture, std::uint64_t width, bool iceColors)
      : terminal_(picture, width, iceColors) {}

  void feed(std::uint8_t byte);

  // Where a Ctrl-Z ends the picture: in the text, not among a command's bytes.
  [[nodiscard]] bool inText() const { return stage_ == Stage::kText; }

  // The command the file ends inside, or nullptr when it ends in the text.
  [[nodiscard]] const char* cutShort() const;

 private:
  enum class Stage : std::uint8_t {
    kText,
    kCode,       // after ^V
    kAttribute,  // after ^V^A
    kRow,        // after ^V^H
    kColumn,     // after ^V^H r
    kCharacter,  // after ^Y
    kCount,      // after ^Y c
  };

  void code(std::uint8_t byte);

  AnsiTerminal terminal_;
  Stage stage_ = Stage::kText;
  std::uint8_t first_ = 0;  // the row of ^V^H, the character of ^Y
};

void AvatarTerminal::feed(std::uint8_t byte) {
  const Stage stage = stage_;
  stage_ = Stage::kText;
  switch (stage) {
    case Stage::kText:
      if (byte == kCommand) {
        stage_ = Stage::kCode;
      } else if (byte == kRepeat) {
        stage_ = Stage::kCharacter;
      } else if (byte == kClearScreen) {
        terminal_.clearScreen();
        terminal_.setAttribute(kClearedAttribute);
      } else {
        terminal_.feed(byte);
      }
      return;
    case Stage::kCode:
      code(byte);
      return;
    case Stage::kAttribute:
      terminal_.setAttribute(byte);
      return;
    case Stage::kRow:
      first_ = byte;
      stage_ = Stage::kColumn;
      return;
    case Stage::kColumn:
      terminal_.moveTo(byte == 0 ? 0 : byte - 1U, first_ == 0 ? 0 : first_ - 1U);
      return;
    case Stage::kCharacter:
      first_ = byte;
      stage_ = Stage::kCount;
      return;
    case Stage::kCount:
      for (unsigned count = 0; count < byte; ++count) {
        terminal_.draw(first_);
      }
      return;
  }
}

void AvatarTerminal::code(std::uint8_t byte) {
  switch (byte) {
    case 1:
      stage_ = Stage::kAttribute;
      return;
    case 2:
      terminal_.setAttribute(terminal_.attribute() | 0x80U);
      return;
    case 3:
      terminal_.up(1);
      return;
    case 4:
      terminal_.down(1);
      return;
    case 5:
      terminal_.left(1);
      return;
    case 6:
      terminal_.right(1);
      return;
    case 7:
      terminal_.clearToEndOfLine();
      return;
    case 8:
      stage_ = Stage::kRow;
      return;
    default:
      return;  // not a command of Avatar/0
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
          [&terminal](std::uint8_t byte) {
            terminal.feed(byte);
            return true;
          },
          [&terminal] { return terminal.inText(); }, error)) {
    return false;
  }
  if (const char* cut = terminal.cutShort(); cut != nullptr && !picture->tooLarge()) {
    *error = std::string("the file ends inside ") + cut;
    return false;
  }
  return true;
}
