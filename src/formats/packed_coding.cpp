#include "formats/packed_coding.hpp"

#include <algorithm>

#include "ascii.hpp"
#include "io/fixed_text.hpp"

namespace {

char symbol(int value) { return static_cast<char>(kFirstSymbol + value); }

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

void appendByte(std::string& out, std::uint8_t byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

// How many cells from `at` repeat its byte, up to a run token's most.
std::size_t runFrom(PlaneBytes plane, std::size_t at, std::size_t end) {
  std::size_t length = 1;
  while (at + length < end && length < kMostRunBytes && plane[at + length] == plane[at]) {
    ++length;
  }
  return length;
}

// The tokens of a plane: a run wherever a byte repeats, literal bytes between runs.
void encodePlane(PlaneBytes plane, std::size_t cells, std::vector<std::string>& tokens) {
  std::size_t at = 0;
  while (at < cells) {
    const std::size_t run = runFrom(plane, at, cells);
    std::string token;
    if (run >= 2) {
      token += symbol(static_cast<int>(run) + kRunCountOffset);
      appendByte(token, plane[at]);
      at += run;
    } else {
      std::size_t literal = 1;
      while (at + literal < cells && literal < kMostLiteralBytes &&
             runFrom(plane, at + literal, cells) < 2) {
        ++literal;
      }
      token += symbol(static_cast<int>(literal) - 1);
      for (std::size_t byte = 0; byte < literal; ++byte) {
        appendByte(token, plane[at + byte]);
      }
      at += literal;
    }
    tokens.push_back(std::move(token));
  }
}

}  // namespace

std::vector<std::string> encodePacked(const CellPlanes& planes) {
  std::vector<std::string> tokens;
  tokens.push_back({symbol(static_cast<int>(planes.size.columns)),
                    symbol(static_cast<int>(planes.size.rows))});
  encodePlane(planes.characters, planes.cells(), tokens);
  encodePlane(planes.attributes, planes.cells(), tokens);
  std::vector<std::string> strings(1);
  for (const std::string& token : tokens) {
    if (strings.back().size() + token.size() > kMostSymbolsPerString) {
      strings.emplace_back();
    }
    strings.back() += token;
  }
  return strings;
}

bool PackedDecoder::take(std::string_view symbols, std::string* error) {
  FixedText<160> problem;
  const auto* bad = std::find_if(symbols.begin(), symbols.end(), [](char c) {
    return c < kFirstSymbol || c > kLastSymbol;
  });
  if (bad != symbols.end()) {
    problem.appendf("'%c' at %d is not a symbol of the coding ('#' to '~')",
                    *bad >= ' ' && *bad <= '~' ? *bad : '?',
                    static_cast<int>(bad - symbols.begin()) + 1);
    *error = problem.view();
    return false;
  }
  const auto value = [&](std::size_t at) { return symbols[at] - kFirstSymbol; };
  std::size_t at = 0;
  if (!sized_) {
    if (symbols.size() < 2) {
      *error = "the screen's size is cut short";
      return false;
    }
    const ScreenSize size{static_cast<std::uint32_t>(value(0)),
                          static_cast<std::uint32_t>(value(1))};
    if (!isTextScreen(size)) {
      problem.appendf("the size %u x %u is not a text screen's (%s)", size.columns, size.rows,
                      kTextScreenNames);
      *error = problem.view();
      return false;
    }
    screen_ = Screen::blank(size);
    cells_ = cellsOf(size);
    sized_ = true;
    at = 2;
  }
  while (at < symbols.size()) {
    if (whole()) {
      problem.appendf("symbols follow at %d after the screen is whole", static_cast<int>(at) + 1);
      *error = problem.view();
      return false;
    }
    const int head = value(at);
    const std::size_t count = head < kFirstRunSymbol ? static_cast<std::size_t>(head) + 1
                                                     : static_cast<std::size_t>(head - kRunCountOffset);
    const std::size_t length = head < kFirstRunSymbol ? 1 + 2 * count : 3;
    const std::size_t planeEnd = next_ < cells_ ? cells_ : 2 * cells_;
    if (at + length > symbols.size() || next_ + count > planeEnd) {
      problem.appendf("the token at %d runs past %s", static_cast<int>(at) + 1,
                      at + length > symbols.size() ? "the string's end" : "its plane's end");
      *error = problem.view();
      return false;
    }
    for (std::size_t byte = 0; byte < count; ++byte) {
      const std::size_t from = at + 1 + (head < kFirstRunSymbol ? 2 * byte : 0);
      const int high = hexValue(symbols[from]);
      const int low = hexValue(symbols[from + 1]);
      if (high < 0 || low < 0) {
        problem.appendf("\"%.2s\" at %d is not a byte in hex", symbols.data() + from,
                        static_cast<int>(from) + 1);
        *error = problem.view();
        return false;
      }
      const auto decoded = static_cast<std::uint8_t>(high * 16 + low);
      const std::size_t cell = next_ < cells_ ? next_ : next_ - cells_;
      screen_.cells[2 * cell + (next_ < cells_ ? 0 : 1)] = decoded;
      ++next_;
    }
    at += length;
  }
  return true;
}
