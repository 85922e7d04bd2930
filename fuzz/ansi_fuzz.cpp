// libFuzzer target for cellconv's ANSI reader: held to a second, plain reading that takes the
// text whole, sequence by sequence, with the whole picture in a map; what the reader accepts,
// written as ANSI (when it has no control characters), reads back the same.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen_model.hpp"

namespace {

constexpr std::uint64_t kLimit = std::uint64_t{1} << 40U;  // rows and parameters stop growing
constexpr std::array<std::uint8_t, 8> kColour{0, 4, 2, 6, 1, 5, 3, 7};

struct Cursor {
  std::uint64_t column = 0;
  std::uint64_t row = 0;
};

class ModelAnsi {
 public:
  ModelAnsi(ModelPicture& picture, std::uint64_t width) : picture_(picture), width_(width) {}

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
    bool any = false;
    for (const char c : inside) {
      if (c == ';') {
        numbers.push_back(0);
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
    apply(final, numbers);
    return end + 1;
  }

  static std::uint64_t countOf(const std::vector<std::uint64_t>& numbers, std::size_t n) {
    const std::uint64_t value = n < numbers.size() && n < 16 ? numbers[n] : 0;
    return value == 0 ? 1 : value;
  }

  void apply(std::uint8_t final, const std::vector<std::uint64_t>& numbers) {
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
      for (std::size_t n = 0; n < numbers.size() && n < 16; ++n) {
        rendition(numbers[n]);
      }
    }
  }

  void rendition(std::uint64_t code) {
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
      foreground_ = kColour[code - 30];
    } else if (code == 39) {
      foreground_ = 7;
    } else if (code >= 40 && code <= 47) {
      background_ = kColour[code - 40];
    } else if (code == 49) {
      background_ = 0;
    } else if (code >= 90 && code <= 97) {
      foreground_ = kColour[code - 90] + 8U;
    } else if (code >= 100 && code <= 107) {
      background_ = kColour[code - 100] + 8U;
    }
  }

  [[nodiscard]] std::uint8_t attribute() const {
    unsigned front = reverse_ ? background_ : foreground_;
    unsigned back = reverse_ ? foreground_ % 8 : background_;
    front |= bold_ ? 8U : 0U;
    back |= blink_ ? 8U : 0U;
    return static_cast<std::uint8_t>(front % 16 + back % 16 * 16);
  }

  ModelPicture& picture_;
  std::uint64_t width_;
  Cursor cursor_;
  Cursor saved_;
  unsigned foreground_ = 7;
  unsigned background_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ConversionOptions options = optionsFrom(bytes);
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
  ModelAnsi(model, width).read(text);
  std::optional<Screen> expected;
  if (!bytes.empty()) {  // an empty file is refused
    expected = model.finish(options);
  }

  requireAgreement(Format::kAnsi, problem, screen, expected);
  return 0;
}
