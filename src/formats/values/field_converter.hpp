// Converts one comma-separated field to its value while its bytes stream past, so a field of
// any length needs no buffer and converts exactly as it would if it were read whole.
#pragma once

#include <cstdint>

#include "ascii.hpp"

class FieldConverter {
 public:
  // Takes the field's next byte.
  void feed(unsigned char byte) {
    const bool digit = isDigit(static_cast<char>(byte));
    switch (stage_) {
      case Stage::kLeadingSpace:
        if (digit) {
          accumulate(byte);
        } else if (byte == '+' || byte == '-') {
          negative_ = byte == '-';
          stage_ = Stage::kAfterSign;
        } else if (!isSpace(byte)) {
          stage_ = Stage::kDone;
        }
        break;
      case Stage::kAfterSign:
      case Stage::kDigits:
        if (digit) {
          accumulate(byte);
        } else {
          stage_ = Stage::kDone;
        }
        break;
      case Stage::kDone:
        break;
    }
  }

  // The field's value: optional white space, an optional sign, then decimal digits up to the
  // first non-digit, accumulated modulo 2^32. A field without digits is worth 0.
  [[nodiscard]] std::int32_t value() const {
    const std::uint32_t magnitude = negative_ ? 0U - magnitude_ : magnitude_;
    return static_cast<std::int32_t>(magnitude);
  }

  // Starts the next field.
  void reset() { *this = FieldConverter{}; }

 private:
  enum class Stage : std::uint8_t { kLeadingSpace, kAfterSign, kDigits, kDone };

  // Tab, line feed, vertical tab, form feed, carriage return and space; never a byte >= 128.
  static bool isSpace(unsigned char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

  // Unsigned arithmetic wraps by definition, which is the rule for overlong numbers.
  void accumulate(unsigned char digit) {
    magnitude_ = magnitude_ * 10U + static_cast<std::uint32_t>(digit - '0');
    stage_ = Stage::kDigits;
  }

  Stage stage_ = Stage::kLeadingSpace;
  bool negative_ = false;
  std::uint32_t magnitude_ = 0;
};
