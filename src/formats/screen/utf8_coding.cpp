#include "formats/screen/utf8_coding.hpp"

void appendUtf8(std::string& text, char32_t character) {
  const auto byte = [&text](char32_t bits) { text += static_cast<char>(bits); };
  if (character < 0x80) {
    byte(character);
  } else if (character < 0x800) {
    byte(0xC0U | character >> 6U);
    byte(0x80U | (character & 0x3FU));
  } else if (character < 0x10000) {
    byte(0xE0U | character >> 12U);
    byte(0x80U | (character >> 6U & 0x3FU));
    byte(0x80U | (character & 0x3FU));
  } else {
    byte(0xF0U | character >> 18U);
    byte(0x80U | (character >> 12U & 0x3FU));
    byte(0x80U | (character >> 6U & 0x3FU));
    byte(0x80U | (character & 0x3FU));
  }
}

Utf8Decoder::Step Utf8Decoder::next(std::uint8_t byte) {
  if (needed_ > 0) {
    if (byte < lowest_ || byte > highest_) {
      needed_ = 0;
      return Step::kInvalid;
    }
    character_ = character_ << 6U | (byte & 0x3FU);
    lowest_ = 0x80;
    highest_ = 0xBF;
    return --needed_ == 0 ? Step::kCharacter : Step::kMore;
  }
  if (byte < 0x80) {
    character_ = byte;
    return Step::kCharacter;
  }
  // Lead bytes: C2-DF two bytes, E0-EF three, F0-F4 four. 80-BF continue a character, C0 and
  // C1 could only start an overlong form, and F5-FF a value past U+10FFFF.
  if (byte >= 0xC2 && byte <= 0xDF) {
    needed_ = 1;
    character_ = byte & 0x1FU;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed_ = 2;
    character_ = byte & 0x0FU;
    lowest_ = byte == 0xE0 ? 0xA0 : 0x80;   // below: overlong
    highest_ = byte == 0xED ? 0x9F : 0xBF;  // above: the surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed_ = 3;
    character_ = byte & 0x07U;
    lowest_ = byte == 0xF0 ? 0x90 : 0x80;   // below: overlong
    highest_ = byte == 0xF4 ? 0x8F : 0xBF;  // above: past U+10FFFF
  } else {
    return Step::kInvalid;
  }
  return Step::kMore;
}
