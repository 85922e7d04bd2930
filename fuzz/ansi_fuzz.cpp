// libFuzzer target for cellconv's ANSI reader in code page 437: held to a second, plain reading
// that takes the text whole, sequence by sequence, with the whole picture in a map; what the
// reader accepts, written as ANSI (when it has no control characters), reads back the same.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen_model.hpp"
#include "utf8_model.hpp"
#include "vga_model.hpp"

namespace {

constexpr std::uint64_t kLimit = std::uint64_t{1} << 40U;  // rows and parameters stop growing
constexpr std::array<std::uint8_t, 8> kColour{0, 4, 2, 6, 1, 5, 3, 7};

// Colour N >= 16 of the 256: the 6 x 6 x 6 cube, then 24 greys.
Colour colourOf256(std::uint64_t n) {
  constexpr std::array<int, 6> kLevels{0, 95, 135, 175, 215, 255};
  if (n >= 232) {
    const int grey = 8 + 10 * static_cast<int>(n - 232);
    return {grey, grey, grey};
  }
  return {kLevels[(n - 16) / 36], kLevels[(n - 16) / 6 % 6], kLevels[(n - 16) % 6]};
}

struct Cursor {
  std::uint64_t column = 0;
  std::uint64_t row = 0;
};

class ModelAnsi {
 public:
  ModelAnsi(ModelPicture& picture, std::uint64_t width, bool ice)
      : picture_(picture), width_(width), ice_(ice) {}

  void read(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
      const auto byte = static_cast<std::uint8_t>(text[at]);
      if (byte != 27) {
        character(byte);
        ++at;
      } else if (at + 1 < text.size() && text[at + 1] == '[') {
        at = sequence(text, at + 2);
      } else {
        ++at;  // a lone ESC
      }
    }
  }

 private:
  void down(std::uint64_t rows) { cursor_.row = std::min(cursor_.row + rows, kLimit); }

  void character(std::uint8_t byte) {
    if (byte == 13) {
      return;
    }
    if (byte == 10) {
      cursor_.column = 0;
      down(1);
      return;
    }
    if (byte == 9) {
      cursor_.column += 8 - cursor_.column % 8;
    } else {
      picture_.put(cursor_.column, cursor_.row, byte, attribute());
      ++cursor_.column;
    }
    if (cursor_.column >= width_) {
      cursor_.column = 0;
      down(1);
    }
  }

  // The sequence whose parameters start at `at`; returns where reading goes on.
  std::size_t sequence(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x3F) {
      ++end;
    }
    if (end == text.size()) {
      return end;  // never ended
    }
    const std::string inside = text.substr(at, end - at);
    const auto final = static_cast<std::uint8_t>(text[end]);
    if (final < 0x40 || final > 0x7E) {
      return end;  // cut short: the byte is text again
    }
    std::vector<std::uint64_t> numbers(1, 0);
    std::vector<bool> afterColon(1, false);
    bool any = false;
    for (const char c : inside) {
      if (c == ';' || c == ':') {
        numbers.push_back(0);
        afterColon.push_back(c == ':');
        any = true;
      } else if (c >= '0' && c <= '9') {
        if (numbers.size() <= 16) {
          numbers.back() = std::min(numbers.back() * 10 + static_cast<std::uint64_t>(c - '0'), kLimit);
        }
        any = true;
      }
    }
    if (!any) {
      numbers.clear();
    }
    if (numbers.size() > 16) {
      numbers.resize(16);
      afterColon.resize(16);
    }
    apply(final, numbers, afterColon);
    return end + 1;
  }

  static std::uint64_t countOf(const std::vector<std::uint64_t>& numbers, std::size_t n) {
    const std::uint64_t value = n < numbers.size() && n < 16 ? numbers[n] : 0;
    return value == 0 ? 1 : value;
  }

  void apply(std::uint8_t final, const std::vector<std::uint64_t>& numbers,
             const std::vector<bool>& afterColon) {
    if (final == 'H' || final == 'f') {
      cursor_.row = std::min(countOf(numbers, 0) - 1, kLimit);
      cursor_.column = std::min(countOf(numbers, 1) - 1, width_ - 1);
    } else if (final == 'A') {
      cursor_.row -= std::min(cursor_.row, countOf(numbers, 0));
    } else if (final == 'B') {
      down(countOf(numbers, 0));
    } else if (final == 'C') {
      cursor_.column = std::min(cursor_.column + countOf(numbers, 0), width_ - 1);
    } else if (final == 'D') {
      cursor_.column -= std::min(cursor_.column, countOf(numbers, 0));
    } else if (final == 's') {
      saved_ = cursor_;
    } else if (final == 'u') {
      cursor_ = saved_;
    } else if (final == 'J' && !numbers.empty() && numbers[0] == 2) {
      picture_.clear();
      cursor_ = {};
    } else if (final == 'm') {
      if (numbers.empty()) {
        rendition(0);
      }
      std::size_t n = 0;
      while (n < numbers.size()) {
        const std::uint64_t code = numbers[n++];
        if (code == 38 || code == 48) {
          n = extended(code == 38, numbers, afterColon, n);
        } else {
          rendition(code);
        }
        while (n < numbers.size() && afterColon[n]) {
          ++n;  // what follows a code after ':' is part of it
        }
      }
    } else if (final == 't' && numbers.size() >= 4 && numbers[0] <= 1 && numbers[1] <= 255 &&
               numbers[2] <= 255 && numbers[3] <= 255) {
      const Colour colour{static_cast<int>(numbers[1]), static_cast<int>(numbers[2]),
                          static_cast<int>(numbers[3])};
      setColour(numbers[0] == 1, colour);
    }
  }

  // SGR 38 or 48 whose own numbers start at n; returns where the next code starts. After ':'
  // they are all that follow after ':' (5:N, 2:R:G:B, 2:space:R:G:B); after ';' the kind
  // 5 takes one more, 2 three more, and any other kind all the rest.
  std::size_t extended(bool foreground, const std::vector<std::uint64_t>& numbers,
                       const std::vector<bool>& afterColon, std::size_t n) {
    if (n >= numbers.size()) {
      return n;
    }
    std::vector<std::uint64_t> own;
    std::size_t next = n;
    if (afterColon[n]) {
      while (next < numbers.size() && afterColon[next]) {
        own.push_back(numbers[next++]);
      }
      if (own[0] == 2 && own.size() >= 5) {
        own.erase(own.begin() + 1);
      }
    } else {
      const std::size_t takes = numbers[n] == 5 ? 2 : numbers[n] == 2 ? 4 : numbers.size();
      next = std::min(n + takes, numbers.size());
      own.assign(numbers.begin() + static_cast<std::ptrdiff_t>(n),
                 numbers.begin() + static_cast<std::ptrdiff_t>(next));
    }
    if (own[0] == 5 && own.size() >= 2 && own[1] <= 255) {
      if (own[1] >= 16) {
        setColour(foreground, colourOf256(own[1]));
      } else if (foreground) {
        foreground_ = kColour[own[1] % 8] + (own[1] >= 8 ? 8U : 0U);
        exact_ = true;
      } else {
        // A standard colour as a background: the nearest the background can show.
        setColour(false, vgaColour(kColour[own[1] % 8] + (own[1] >= 8 ? 8U : 0U)));
      }
    } else if (own[0] == 2 && own.size() >= 4 && own[1] <= 255 && own[2] <= 255 && own[3] <= 255) {
      setColour(foreground,
                {static_cast<int>(own[1]), static_cast<int>(own[2]), static_cast<int>(own[3])});
    }
    return next;
  }

  void setColour(bool foreground, const Colour& colour) {
    if (foreground) {
      foreground_ = nearestOf(colour, 16);
      exact_ = true;
    } else {
      background_ = nearestOf(colour, ice_ ? 16 : 8);
    }
  }

  void rendition(std::uint64_t code) {
    if (code == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = blink_ = reverse_ = exact_ = false;
    } else if (code == 1 || code == 22) {
      bold_ = code == 1;
    } else if (code == 5 || code == 25) {
      blink_ = code == 5;
    } else if (code == 7 || code == 27) {
      reverse_ = code == 7;
    } else if (code >= 30 && code <= 37) {
      foreground_ = kColour[code - 30];
      exact_ = false;
    } else if (code == 39) {
      foreground_ = 7;
      exact_ = false;
    } else if (code >= 40 && code <= 47) {
      background_ = kColour[code - 40];
    } else if (code == 49) {
      background_ = 0;
    } else if (code >= 90 && code <= 97) {
      foreground_ = kColour[code - 90] + 8U;
      exact_ = false;
    } else if (code >= 100 && code <= 107) {
      background_ = kColour[code - 100] + (ice_ ? 8U : 0U);
    }
  }

  // Bold brightens a foreground of 30-37 or 39, not one given exactly; reversed, the
  // foreground's brightness stays in front and blink in bit 7.
  [[nodiscard]] std::uint8_t attribute() const {
    const unsigned shownForeground = bold_ && !exact_ ? foreground_ | 8U : foreground_;
    unsigned front = reverse_ ? background_ | (shownForeground & 8U) : shownForeground;
    unsigned back = reverse_ ? shownForeground % 8 : background_;
    back |= blink_ ? 8U : 0U;
    return static_cast<std::uint8_t>(front % 16 + back % 16 * 16);
  }

  ModelPicture& picture_;
  std::uint64_t width_;
  bool ice_;
  Cursor cursor_;
  Cursor saved_;
  unsigned foreground_ = 7;
  unsigned background_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  bool exact_ = false;  // the foreground came from 38 or 1;R;G;Bt
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ConversionOptions options = optionsFrom(bytes);
  if (modelText(bytes).encoding != ModelEncoding::kCodePage437) {
    return 0;  // UTF-8 text, which text_fuzz holds to its own properties
  }
  const auto [problem, screen] = readThroughCellconv(Format::kAnsi, bytes, options);

  const ModelSauce sauce = modelSauce(bytes);
  // The user's width, else SAUCE's, else 80.
  std::uint64_t width = 80;
  ModelPicture model;
  if (sauce.present && sauce.dataType == 1) {
    width = sauce.width != 0 ? sauce.width : width;
    model.ice = sauce.ice;
  }
  width = options.columns.value_or(width);
  std::string text = bytes.substr(0, sauce.pictureEnd);
  text = text.substr(0, text.find('\x1a'));
  model.extendTo(width, 0);
  ModelAnsi(model, width, model.ice || options.iceColors).read(text);
  std::optional<Screen> expected;
  // A file that is empty, or holds nothing before its Ctrl-Z or SAUCE record, is refused.
  if (!text.empty()) {
    expected = model.finish(options);
  }

  requireAgreement(Format::kAnsi, problem, screen, expected);
  return 0;
}
