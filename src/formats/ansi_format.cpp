#include "formats/ansi_format.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "formats/sauce.hpp"
#include "io/fixed_text.hpp"
#include "file_bytes.hpp"

namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kEscape = 27;

// ANSI numbers its eight colours black, red, green, yellow, blue, magenta, cyan, white; the
// attribute byte black, blue, green, cyan, red, magenta, brown, light grey. The order maps
// onto itself both ways.
constexpr std::array<std::uint8_t, 8> kAnsiToAttribute{0, 4, 2, 6, 1, 5, 3, 7};

// Rows beyond this are all one: no picture is that tall, and the count cannot overflow.
constexpr std::uint64_t kRowLimit = std::uint64_t{1} << 40U;
// A parameter larger than any row or column; more digits leave it there.
constexpr std::uint64_t kParameterLimit = kRowLimit;
// The width of an ANSI picture that does not give its own, as terminals and editors have it.
constexpr std::uint64_t kUsualWidth = 80;
// Parameters kept of one sequence; art uses a handful, and more are ignored.
constexpr std::size_t kMaxParameters = 16;

class AnsiParser {
 public:
  AnsiParser(Picture& picture, std::uint64_t width) : picture_(picture), width_(width) {}

  void feed(std::uint8_t byte) {
    switch (stage_) {
      case Stage::kText:
        text(byte);
        return;
      case Stage::kAfterEscape:
        if (byte == '[') {
          stage_ = Stage::kParameters;
          count_ = 0;
          parameters_.fill(0);
          inParameter_ = false;
        } else {
          stage_ = Stage::kText;  // a lone ESC is dropped
          text(byte);
        }
        return;
      case Stage::kParameters:
        parameter(byte);
        return;
    }
  }

 private:
  enum class Stage : std::uint8_t { kText, kAfterEscape, kParameters };

  void text(std::uint8_t byte) {
    switch (byte) {
      case kCarriageReturn:
        return;
      case kLineFeed:
        column_ = 0;
        down(1);
        return;
      case kTab:
        column_ = (column_ / 8 + 1) * 8;
        if (column_ >= width_) {
          column_ = 0;
          down(1);
        }
        return;
      case kEscape:
        stage_ = Stage::kAfterEscape;
        return;
      default:
        picture_.put(column_, row_, byte, attribute());
        // Writing the last column moves the cursor to the start of the next row.
        if (++column_ >= width_) {
          column_ = 0;
          down(1);
        }
    }
  }

  void parameter(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') {
      if (count_ < kMaxParameters) {
        std::uint64_t& value = parameters_[count_];
        value = std::min(value * 10 + (byte - '0'), kParameterLimit);
      }
      inParameter_ = true;
      return;
    }
    if (byte == ';') {
      ++count_;
      inParameter_ = false;
      return;
    }
    if (byte >= 0x20 && byte <= 0x3F) {
      return;  // private markers and intermediates: no sequence art uses needs them
    }
    stage_ = Stage::kText;
    if (inParameter_ || count_ > 0) {
      ++count_;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
      finalByte(byte);
    } else {
      text(byte);  // a sequence cut short by another byte
    }
  }

  // The n-th parameter, or `missing` when it is absent or 0 where 0 means the default.
  [[nodiscard]] std::uint64_t count(std::size_t n) const {
    const std::uint64_t value = n < std::min(count_, kMaxParameters) ? parameters_[n] : 0;
    return value == 0 ? 1 : value;
  }

  void down(std::uint64_t rows) { row_ = std::min(row_ + rows, kRowLimit); }

  void finalByte(std::uint8_t byte) {
    switch (byte) {
      case 'H':
      case 'f':
        row_ = std::min(count(0) - 1, kRowLimit);
        column_ = std::min(count(1) - 1, width_ - 1);
        return;
      case 'A':
        row_ -= std::min(row_, count(0));
        return;
      case 'B':
        down(count(0));
        return;
      case 'C':
        column_ = std::min(column_ + count(0), width_ - 1);
        return;
      case 'D':
        column_ -= std::min(column_, count(0));
        return;
      case 's':
        savedColumn_ = column_;
        savedRow_ = row_;
        return;
      case 'u':
        column_ = savedColumn_;
        row_ = savedRow_;
        return;
      case 'J':
        if (count_ > 0 && parameters_[0] == 2) {
          picture_.clear();
          column_ = 0;
          row_ = 0;
        }
        return;
      case 'm':
        for (std::size_t n = 0; n < std::max<std::size_t>(1, std::min(count_, kMaxParameters));
             ++n) {
          graphicRendition(n < count_ ? parameters_[n] : 0);
        }
        return;
      default:
        return;  // K, h, l, the 24-bit colour t, and the rest change no cell
    }
  }

  void graphicRendition(std::uint64_t code) {
    if (code == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = blink_ = reverse_ = false;
    } else if (code == 1 || code == 22) {
      bold_ = code == 1;
    } else if (code == 5 || code == 25) {
      blink_ = code == 5;
    } else if (code == 7 || code == 27) {
      reverse_ = code == 7;
    } else if (code >= 30 && code <= 37) {
      foreground_ = kAnsiToAttribute[code - 30];
    } else if (code == 39) {
      foreground_ = 7;
    } else if (code >= 40 && code <= 47) {
      background_ = kAnsiToAttribute[code - 40];
    } else if (code == 49) {
      background_ = 0;
    } else if (code >= 90 && code <= 97) {
      foreground_ = static_cast<std::uint8_t>(kAnsiToAttribute[code - 90] + 8);
    } else if (code >= 100 && code <= 107) {
      background_ = static_cast<std::uint8_t>(kAnsiToAttribute[code - 100] + 8);
    }
  }

  // Reverse shows the background colour as foreground and the foreground colour, without its
  // bright bit, as background; bold brightens whichever colour is shown in front.
  [[nodiscard]] std::uint8_t attribute() const {
    unsigned front = reverse_ ? background_ : foreground_;
    unsigned back = reverse_ ? foreground_ & 7U : background_;
    if (bold_) {
      front |= 8U;
    }
    if (blink_) {
      back |= 8U;
    }
    return static_cast<std::uint8_t>((front & 15U) | (back & 15U) << 4U);
  }

  Picture& picture_;
  std::uint64_t width_;
  Stage stage_ = Stage::kText;
  std::uint64_t column_ = 0;
  std::uint64_t row_ = 0;
  std::uint64_t savedColumn_ = 0;
  std::uint64_t savedRow_ = 0;
  std::array<std::uint64_t, kMaxParameters> parameters_{};
  std::size_t count_ = 0;
  bool inParameter_ = false;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
};

// The bytes that an ANSI reader takes as controls, so that no cell can hold them.
bool isControl(std::uint8_t character) {
  return character == kTab || character == kLineFeed || character == kCarriageReturn ||
         character == static_cast<std::uint8_t>(kCtrlZ) || character == kEscape;
}

// The SAUCE name of the font a screen of this size is shown in: the 8 x 8 font for the 43 and
// 50 rows of EGA and VGA text modes, the VGA's 16-pixel font for the rest.
const char* fontNameFor(ScreenSize size) {
  if (size == ScreenSize{80, 43}) {
    return "IBM EGA43";
  }
  return size == ScreenSize{80, 50} ? "IBM VGA50" : "IBM VGA";
}

}  // namespace

bool readAnsi(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
              std::string* error) {
  SauceScan scan;
  if (!scanSauce(input, &scan, error)) {
    return false;
  }
  const bool character = scan.sauce && scan.sauce->dataType == kSauceCharacter;
  if (character && scan.sauce->iceColors) {
    picture->markIceColors();
  }
  if (scan.sauce) {
    picture->setSauceText(scan.sauce->text);
  }
  std::uint64_t width = kUsualWidth;
  if (columns) {
    width = *columns;
  } else if (character && scan.sauce->tInfo1 != 0) {
    width = scan.sauce->tInfo1;
  } else {
    picture->markWidthGuessed(width);
  }
  picture->extendTo(width, 0);
  AnsiParser parser(*picture, width);
  ByteRange range(input, 0, scan.pictureEnd);
  // A picture too large to read whole is not read on.
  for (std::string_view block = range.next(); !block.empty() && !picture->tooLarge();
       block = range.next()) {
    const std::size_t end = std::min(block.find(kCtrlZ), block.size());
    for (std::size_t at = 0; at < end; ++at) {
      parser.feed(static_cast<std::uint8_t>(block[at]));
    }
    if (end < block.size()) {
      break;
    }
  }
  if (range.error() != 0) {
    *error = readErrorText(range.error());
    return false;
  }
  return true;
}

bool writeAnsi(const Screen& screen, std::string* bytes, std::string* error) {
  const ScreenSize size = screen.size;
  for (std::uint32_t row = 0; row < size.rows; ++row) {
    for (std::uint32_t column = 0; column < size.columns; ++column) {
      if (const std::uint8_t character = screen.character(column, row); isControl(character)) {
        FixedText<200> text;
        text.appendf(
            "the cell at column %u, row %u holds character %u, which an ANSI reader takes as a "
            "control; write .bin or .xb instead",
            column, row, character);
        *error = text.view();
        return false;
      }
    }
  }
  if (size.columns > 0xFFFF || size.rows > 0xFFFF) {
    *error = "an ANSI file's SAUCE record says at most 65535 x 65535 cells";
    return false;
  }
  // Reset and clear. An 80-column picture, as wide as a terminal, then goes row after row,
  // each full row wrapping to the next as the DOS console does, so that a tall picture
  // scrolls; any other width places each row at its own cursor position, so that a reader of
  // that width leaves no empty rows at its wrap and a wider terminal shows the same rows.
  std::string ansi = "\x1b[0m\x1b[2J\x1b[1;1H";
  const bool rowAfterRow = size.columns == kUsualWidth;
  int shown = -1;  // the attribute the SGR state gives now; none yet
  for (std::uint32_t row = 0; row < size.rows; ++row) {
    if (!rowAfterRow && row != 0) {
      ansi += "\x1b[" + std::to_string(row + 1) + ";1H";
    }
    for (std::uint32_t column = 0; column < size.columns; ++column) {
      const std::uint8_t attribute = screen.attribute(column, row);
      if (attribute != shown) {
        // From a reset each time, so that no reader need undo bold or blink.
        ansi += "\x1b[0";
        if ((attribute & 0x08U) != 0) {
          ansi += ";1";
        }
        if ((attribute & 0x80U) != 0) {
          ansi += ";5";
        }
        ansi += ";3" + std::to_string(kAnsiToAttribute[attribute & 7U]) + ";4" +
                std::to_string(kAnsiToAttribute[(attribute >> 4U) & 7U]) + "m";
        shown = attribute;
      }
      ansi += static_cast<char>(screen.character(column, row));
    }
  }
  ansi += "\x1b[0m";
  Sauce sauce;
  sauce.dataType = kSauceCharacter;
  sauce.fileType = kSauceAnsi;
  sauce.tInfo1 = static_cast<std::uint16_t>(size.columns);
  sauce.tInfo2 = static_cast<std::uint16_t>(size.rows);
  sauce.iceColors = screen.iceColors;
  sauce.fontName = fontNameFor(size);
  sauce.text = screen.sauce;
  *bytes = ansi + sauceTrailer(sauce, static_cast<std::uint32_t>(ansi.size()));
  return true;
}
