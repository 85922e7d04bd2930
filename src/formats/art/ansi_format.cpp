#include "formats/art/ansi_format.hpp"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdint>
#include <limits>
#include <optional>

#include "ascii.hpp"
#include "formats/art/sauce.hpp"
#include "formats/screen/vga_palette.hpp"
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
// Parameters kept of one sequence, sub-parameters included; art uses a handful, and more are
// ignored.
constexpr std::size_t kMaxParameters = 16;
// The largest number a colour may give: a channel of red, green or blue, or a colour of the
// 256-colour palette.
constexpr std::uint64_t kColourLimit = 255;

// Colour N of the 256-colour palette, for N from 16: a 6 x 6 x 6 cube (N = 16 + 36 r + 6 g + b,
// each step at 0, 95, 135, 175, 215 or 255) and 24 greys from 8 to 238.
Rgb cubeOrGrey(std::uint64_t n) {
  if (n >= 232) {
    const int grey = 8 + 10 * static_cast<int>(n - 232);
    return {grey, grey, grey};
  }
  const auto level = [](std::uint64_t step) {
    return step == 0 ? 0 : 55 + 40 * static_cast<int>(step);
  };
  const std::uint64_t cube = n - 16;
  return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

class AnsiParser {
 public:
  // `iceColors`: a background may be any of the 16 colours, not only the first 8.
  AnsiParser(Picture& picture, std::uint64_t width, bool iceColors)
      : picture_(picture), width_(width), backgroundColours_(iceColors ? 16 : 8) {}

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
          subParameter_.fill(false);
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

  // Numbers are separated by ';', or by ':' before a sub-parameter (which only SGR tells
  // apart); an empty one is 0.
  void parameter(std::uint8_t byte) {
    if (isDigit(static_cast<char>(byte))) {
      if (count_ < kMaxParameters) {
        std::uint64_t& value = parameters_[count_];
        value = std::min(value * 10 + (byte - '0'), kParameterLimit);
      }
      inParameter_ = true;
      return;
    }
    if (byte == ';' || byte == ':') {
      ++count_;
      if (count_ < kMaxParameters) {
        subParameter_[count_] = byte == ':';
      }
      inParameter_ = false;
      return;
    }
    if (byte >= 0x20 && byte <= 0x3F) {
      return;  // private markers and intermediates: ignored, no sequence art uses needs them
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

  // The parameters kept of this sequence.
  [[nodiscard]] std::size_t kept() const { return std::min(count_, kMaxParameters); }

  // The n-th parameter as a count: 1 when it is absent or 0.
  [[nodiscard]] std::uint64_t count(std::size_t n) const {
    const std::uint64_t value = n < kept() ? parameters_[n] : 0;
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
        // Only 2J, the whole picture; J and 1J, which erase after or before the cursor, are
        // ignored.
        if (count_ > 0 && parameters_[0] == 2) {
          picture_.clear();
          column_ = 0;
          row_ = 0;
        }
        return;
      case 'm':
        // No parameter at all is one 0, a reset.
        for (std::size_t n = 0; n < std::max<std::size_t>(1, kept());) {
          n = graphicRendition(n);
        }
        return;
      case 't':
        trueColour();
        return;
      default:
        return;  // ignored: K (erase in line), h and l (modes), and the rest
    }
  }

  // Applies the SGR code at parameter n; returns where the next code is: past its
  // sub-parameters, and past the numbers of a 38 or 48 colour.
  std::size_t graphicRendition(std::size_t n) {
    const std::uint64_t code = parameters_[n];
    std::size_t next = n + 1;
    if (code == 38 || code == 48) {
      next = extendedColour(n);
    } else if (code == 0) {
      setForeground(7, true);
      background_ = 0;
      bold_ = blink_ = reverse_ = false;
    } else if (code == 1 || code == 22) {
      bold_ = code == 1;
    } else if (code == 5 || code == 25) {
      blink_ = code == 5;
    } else if (code == 7 || code == 27) {
      reverse_ = code == 7;
    } else if (code >= 30 && code <= 37) {
      setForeground(standardColour(code - 30), true);
    } else if (code == 39) {
      setForeground(7, true);
    } else if (code >= 40 && code <= 47) {
      setBackground(standardColour(code - 40));
    } else if (code == 49) {
      background_ = 0;
    } else if (code >= 90 && code <= 97) {
      setForeground(standardColour(code - 90 + 8), true);
    } else if (code >= 100 && code <= 107) {
      setBackground(standardColour(code - 100 + 8));
    }
    while (next < kept() && subParameter_[next]) {
      ++next;
    }
    return next;
  }

  // SGR 38 (foreground) or 48 (background) at parameter n, in either form:
  //   38;5;N and 38;2;R;G;B take the parameters after them; any kind but 5 or 2 leaves the
  //   rest of the sequence unread, since where its numbers end is unknown;
  //   38:5:N, 38:2:R:G:B and 38:2:S:R:G:B (S a colour space, often empty) hold them as
  //   sub-parameters.
  // A colour whose numbers are missing or above 255 is ignored; its numbers are never read as
  // codes of their own. Returns where the next code is.
  std::size_t extendedColour(std::size_t n) {
    const bool foreground = parameters_[n] == 38;
    const std::size_t kind = n + 1;
    if (kind >= kept()) {
      return kind;
    }
    std::size_t end = kept();      // past the numbers that belong to this colour
    std::size_t first = kind + 1;  // the first of N or R, G, B
    if (subParameter_[kind]) {
      end = kind;
      while (end < kept() && subParameter_[end]) {
        ++end;
      }
      if (parameters_[kind] == 2 && end - first >= 4) {
        ++first;  // the colour space
      }
    } else if (parameters_[kind] == 5) {
      end = std::min(first + 1, end);
    } else if (parameters_[kind] == 2) {
      end = std::min(first + 3, end);
    }
    if (parameters_[kind] == 5 && end - first >= 1) {
      setGivenColour(foreground, indexedColour(parameters_[first], foreground));
    } else if (parameters_[kind] == 2 && end - first >= 3) {
      setGivenColour(foreground, nearest(first, foreground));
    }
    return end;
  }

  // PabloDraw's 24-bit colour, ESC[0;R;G;Bt for the background and ESC[1;R;G;Bt for the
  // foreground; anything else is ignored.
  void trueColour() {
    if (kept() >= 4 && parameters_[0] <= 1) {
      const bool foreground = parameters_[0] == 1;
      setGivenColour(foreground, nearest(1, foreground));
    }
  }

  // Colour N of the 256-colour palette, as the nearest colour the screen can show: 0-15 are
  // the standard colours, the rest the cube and the greys.
  [[nodiscard]] std::optional<std::uint8_t> indexedColour(std::uint64_t n, bool foreground) const {
    if (n > kColourLimit) {
      return std::nullopt;
    }
    const Rgb colour = n < 16 ? kVgaPalette[standardColour(n)] : cubeOrGrey(n);
    return nearestVgaColour(colour, foreground ? 16 : backgroundColours_);
  }

  // The colour nearest to parameters at, at + 1 and at + 2 as red, green and blue.
  [[nodiscard]] std::optional<std::uint8_t> nearest(std::size_t at, bool foreground) const {
    if (parameters_[at] > kColourLimit || parameters_[at + 1] > kColourLimit ||
        parameters_[at + 2] > kColourLimit) {
      return std::nullopt;
    }
    const Rgb colour{static_cast<int>(parameters_[at]), static_cast<int>(parameters_[at + 1]),
                     static_cast<int>(parameters_[at + 2])};
    return nearestVgaColour(colour, foreground ? 16 : backgroundColours_);
  }

  // Standard colour n (0-7 as SGR 30-37, 8-15 their bright partners) as an attribute colour.
  static std::uint8_t standardColour(std::uint64_t n) {
    return static_cast<std::uint8_t>(kAnsiToAttribute[n % 8] + (n >= 8 ? 8 : 0));
  }

  // An attribute colour as a background: a bright one becomes its dark partner without iCE
  // colours.
  [[nodiscard]] std::uint8_t asBackground(std::uint8_t colour) const {
    return backgroundColours_ == 16 ? colour : static_cast<std::uint8_t>(colour & 7U);
  }

  void setBackground(std::uint8_t colour) { background_ = asBackground(colour); }

  // A colour given by 38, 48 or as red, green and blue, unless it was wrong; already one the
  // background can show.
  void setGivenColour(bool foreground, std::optional<std::uint8_t> colour) {
    if (!colour) {
      return;
    }
    if (foreground) {
      setForeground(*colour, false);
    } else {
      background_ = *colour;
    }
  }

  // `boldBrightens`: the colour is one of the eight of SGR 30-37 or 39, which bold makes
  // bright; a colour given by 38 or by RGB is shown as it is.
  void setForeground(std::uint8_t colour, bool boldBrightens) {
    foreground_ = colour;
    boldBrightens_ = boldBrightens;
  }

  // Reverse swaps the two colours, but a bright foreground (bold, or a bright colour) stays
  // bright in front, and blink stays bit 7.
  [[nodiscard]] std::uint8_t attribute() const {
    unsigned fore = foreground_;
    if (bold_ && boldBrightens_) {
      fore |= 8U;
    }
    unsigned front = reverse_ ? background_ | (fore & 8U) : fore;
    unsigned back = reverse_ ? fore & 7U : background_;
    if (blink_) {
      back |= 8U;
    }
    return static_cast<std::uint8_t>((front & 15U) | (back & 15U) << 4U);
  }

  Picture& picture_;
  std::uint64_t width_;
  std::size_t backgroundColours_;
  Stage stage_ = Stage::kText;
  std::uint64_t column_ = 0;
  std::uint64_t row_ = 0;
  std::uint64_t savedColumn_ = 0;
  std::uint64_t savedRow_ = 0;
  std::array<std::uint64_t, kMaxParameters> parameters_{};
  // Whether each parameter came after a ':'.
  std::array<bool, kMaxParameters> subParameter_{};
  std::size_t count_ = 0;
  bool inParameter_ = false;
  std::uint8_t foreground_ = 7;
  bool boldBrightens_ = true;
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
  AnsiParser parser(*picture, width, picture->iceColors());
  ByteRange range(input, 0, scan.pictureEnd);
  bool drawn = false;  // any byte of the picture at all, before a Ctrl-Z
  // A picture too large to read whole is not read on.
  for (std::string_view block = range.next(); !block.empty() && !picture->tooLarge();
       block = range.next()) {
    const std::size_t end = std::min(block.find(kCtrlZ), block.size());
    drawn = drawn || end > 0;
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
  if (!drawn) {
    *error = kNothingButItsEnd;
    return false;
  }
  return true;
}

bool writeAnsi(const Screen& screen, OutputText* out, std::string* error) {
  const ScreenSize size = screen.size;
  for (std::uint32_t row = 0; row < size.rows; ++row) {
    for (std::uint32_t column = 0; column < size.columns; ++column) {
      if (const std::uint8_t character = screen.character(column, row); isControl(character)) {
        FixedText<200> text;
        text.appendf(
            "cell %" PRIu64 " (column %u, row %u) holds character %u, which an ANSI reader takes "
            "as a "
            "control; write .bin or .xb instead",
            std::uint64_t{row} * size.columns + column, column, row, character);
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
  out->append("\x1b[0m\x1b[2J\x1b[1;1H");
  const bool rowAfterRow = size.columns == kUsualWidth;
  int shown = -1;  // the attribute the SGR state gives now; none yet
  for (std::uint32_t row = 0; row < size.rows; ++row) {
    if (!rowAfterRow && row != 0) {
      out->append("\x1b[" + std::to_string(row + 1) + ";1H");
    }
    for (std::uint32_t column = 0; column < size.columns; ++column) {
      const std::uint8_t attribute = screen.attribute(column, row);
      if (attribute != shown) {
        // From a reset each time, so that no reader need undo bold or blink.
        std::string sgr = "\x1b[0";
        if ((attribute & 0x08U) != 0) {
          sgr += ";1";
        }
        if ((attribute & 0x80U) != 0) {
          sgr += ";5";
        }
        sgr += ";3" + std::to_string(kAnsiToAttribute[attribute & 7U]) + ";4" +
               std::to_string(kAnsiToAttribute[(attribute >> 4U) & 7U]) + "m";
        out->append(sgr);
        shown = attribute;
      }
      out->append(static_cast<char>(screen.character(column, row)));
    }
  }
  out->append("\x1b[0m");
  Sauce sauce;
  sauce.dataType = kSauceCharacter;
  sauce.fileType = kSauceAnsi;
  sauce.tInfo1 = static_cast<std::uint16_t>(size.columns);
  sauce.tInfo2 = static_cast<std::uint16_t>(size.rows);
  sauce.iceColors = screen.iceColors;
  sauce.fontName = fontNameFor(size);
  sauce.text = screen.sauce;
  out->append(sauceTrailer(sauce, static_cast<std::uint32_t>(out->size())));
  return true;
}
