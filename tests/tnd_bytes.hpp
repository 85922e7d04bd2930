// TundraDraw files built byte by byte from the format's rules, for the tests: the header, then
// cursor moves (big-endian row, then column), colour commands (a character, then each colour
// as an unused byte and red, green, blue) and plain characters.
#pragma once

#include <cstdint>
#include <string>

namespace tnd {

struct Colour {
  int red;
  int green;
  int blue;
};

inline std::string header() { return std::string("\x18" "TUNDRA24"); }

inline std::string bigEndian(std::uint32_t value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes += static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU);
  }
  return bytes;
}

inline std::string colour(const Colour& c) {
  return std::string(1, '\0') + static_cast<char>(c.red) + static_cast<char>(c.green) +
         static_cast<char>(c.blue);
}

inline std::string move(std::uint32_t row, std::uint32_t column) {
  return "\x01" + bigEndian(row) + bigEndian(column);
}

inline std::string foreground(char character, const Colour& c) {
  return std::string("\x02") + character + colour(c);
}

inline std::string background(char character, const Colour& c) {
  return std::string("\x04") + character + colour(c);
}

inline std::string both(char character, const Colour& fore, const Colour& back) {
  return std::string("\x06") + character + colour(fore) + colour(back);
}

}  // namespace tnd
