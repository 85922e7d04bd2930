// The ASCII classes of bytes that the text formats read: decimal and hex digits, the blanks
// between words, and letter case. They never depend on a locale, and a byte of 128 or more is
// none of them.
#pragma once

inline constexpr bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

// A blank between the words of a line: space or tab.
inline constexpr bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }

// The capital hex digit of a value from 0 to 15.
inline constexpr char hexDigit(int value) { return "0123456789ABCDEF"[value]; }

// The value of a hex digit in either letter case, or -1.
inline constexpr int hexValue(char byte) {
  if (isDigit(byte)) {
    return byte - '0';
  }
  if (byte >= 'A' && byte <= 'F') {
    return byte - 'A' + 10;
  }
  return byte >= 'a' && byte <= 'f' ? byte - 'a' + 10 : -1;
}

inline constexpr char toUpper(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

inline constexpr char toLower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}
