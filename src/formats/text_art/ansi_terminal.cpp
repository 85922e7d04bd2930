#include "formats/text_art/ansi_terminal.hpp"

#include <limits>

#include "ascii.hpp"
#include "formats/screen/vga_palette.hpp"

namespace {

// A parameter larger than any row or column; more digits leave it there.
constexpr std::uint64_t kParameterLimit = kRowLimit;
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

}  // namespace

void AnsiTerminal::feed(std::uint8_t byte) {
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

void AnsiTerminal::text(std::uint8_t byte) {
  switch (byte) {
    case kCarriageReturn:
      return;
    case kLineFeed:
      column_ = 0;
      down(1);
      return;
    case kTab:
      column_ = tabEightOn_ ? column_ + 8 : (column_ / 8 + 1) * 8;
      if (column_ >= width_) {
        column_ = 0;
        down(1);
      }
      return;
    case kEscape:
      stage_ = Stage::kAfterEscape;
      return;
    default:
      draw(byte);
  }
}

void AnsiTerminal::draw(std::uint8_t character) {
  stage_ = Stage::kText;
  picture_.put(column_, row_, character, attribute());
  if (++column_ >= width_) {
    column_ = 0;
    down(1);
  }
}

void AnsiTerminal::parameter(std::uint8_t byte) {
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

std::uint64_t AnsiTerminal::count(std::size_t n) const {
  const std::uint64_t value = n < kept() ? parameters_[n] : 0;
  return value == 0 ? 1 : value;
}

void AnsiTerminal::finalByte(std::uint8_t byte) {
  switch (byte) {
    case 'H':
    case 'f':
      moveTo(count(1) - 1, count(0) - 1);
      return;
    case 'A':
      up(count(0));
      return;
    case 'B':
      down(count(0));
      return;
    case 'C':
      right(count(0));
      return;
    case 'D':
      left(count(0));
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
        clearScreen();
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

std::size_t AnsiTerminal::graphicRendition(std::size_t n) {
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

std::size_t AnsiTerminal::extendedColour(std::size_t n) {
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
    setGivenColour(foreground, indexedColour(parameters_[first]), true);
  } else if (parameters_[kind] == 2 && end - first >= 3) {
    setGivenColour(foreground, givenColour(first), false);
  }
  return end;
}

void AnsiTerminal::trueColour() {
  if (kept() >= 4 && parameters_[0] <= 1) {
    const bool foreground = parameters_[0] == 1;
    setGivenColour(foreground, givenColour(1), false);
  }
}

std::optional<Rgb> AnsiTerminal::indexedColour(std::uint64_t n) {
  if (n > kColourLimit) {
    return std::nullopt;
  }
  return n < 16 ? kVgaPalette[standardColour(n)] : cubeOrGrey(n);
}

std::optional<Rgb> AnsiTerminal::givenColour(std::size_t at) const {
  if (parameters_[at] > kColourLimit || parameters_[at + 1] > kColourLimit ||
      parameters_[at + 2] > kColourLimit) {
    return std::nullopt;
  }
  return Rgb{static_cast<int>(parameters_[at]), static_cast<int>(parameters_[at + 1]),
             static_cast<int>(parameters_[at + 2])};
}

std::uint8_t AnsiTerminal::standardColour(std::uint64_t n) {
  return static_cast<std::uint8_t>(kAnsiToAttribute[n % 8] + (n >= 8 ? 8 : 0));
}

std::uint8_t AnsiTerminal::asBackground(std::uint8_t colour) const {
  return backgroundColours_ == 16 ? colour : static_cast<std::uint8_t>(colour & 7U);
}

void AnsiTerminal::setGivenColour(bool foreground, std::optional<Rgb> colour, bool indexed) {
  if (!colour) {
    return;
  }
  (indexed ? indexedGiven_ : rgbGiven_) = true;
  const std::uint8_t nearest = colours_.nearest(*colour, foreground ? 16 : backgroundColours_);
  if (foreground) {
    setForeground(nearest, false);
  } else {
    background_ = nearest;
  }
}

std::string AnsiTerminal::colourNote() const {
  if (!indexedGiven_) {
    return colours_.note("its 24-bit colours");
  }
  return colours_.note(rgbGiven_ ? "its 24-bit colours and those of the 256-colour palette"
                                 : "its colours of the 256-colour palette");
}

void AnsiTerminal::setForeground(std::uint8_t colour, bool boldBrightens) {
  foreground_ = colour;
  boldBrightens_ = boldBrightens;
}

void AnsiTerminal::moveTo(std::uint64_t column, std::uint64_t row) {
  column_ = std::min(column, width_ - 1);
  row_ = std::min(row, kRowLimit);
}

void AnsiTerminal::clearScreen() {
  picture_.clear();
  column_ = 0;
  row_ = 0;
}

void AnsiTerminal::clearToEndOfLine() {
  // One run, filled a row at a time: a file of nothing but clears costs its length times a
  // row's bytes, never a call for each cell.
  const std::uint64_t end = std::min(width_, picture_.columns());
  if (column_ < end) {
    picture_.putRun(row_ * picture_.columns() + column_, end - column_, ' ', attribute());
  }
}

void AnsiTerminal::setAttribute(std::uint8_t attribute) {
  setForeground(attribute & 15U, true);
  background_ = static_cast<std::uint8_t>(attribute >> 4U & 7U);
  blink_ = (attribute & 0x80U) != 0;
  bold_ = reverse_ = false;
}

// Reverse swaps the two colours, but a bright foreground (bold, or a bright colour) stays
// bright in front, and blink stays bit 7.
std::uint8_t AnsiTerminal::attribute() const {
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
