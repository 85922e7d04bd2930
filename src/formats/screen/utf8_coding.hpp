// UTF-8, the encoding of today's text files: each Unicode character as one to four bytes.
#pragma once

#include <cstdint>
#include <string>

// Appends the UTF-8 bytes of `character`, a Unicode scalar value (at most U+10FFFF, not a
// surrogate), to `text`.
void appendUtf8(std::string& text, char32_t character);

// Reads UTF-8 a byte at a time, so that a character may be split across the blocks a file is
// read in. Only the shortest form of a scalar value is valid: overlong forms, surrogates
// (U+D800-U+DFFF) and anything past U+10FFFF are not.
class Utf8Decoder {
 public:
  enum class Step : std::uint8_t {
    kMore,       // the byte starts or continues a character that needs more
    kCharacter,  // the byte ends a character: character() holds it
    kInvalid,    // the byte cannot stand here; the decoder starts afresh at the next one
  };

  Step next(std::uint8_t byte);

  [[nodiscard]] char32_t character() const { return character_; }

  // A character has begun and is not yet whole.
  [[nodiscard]] bool inCharacter() const { return needed_ > 0; }

 private:
  char32_t character_ = 0;
  int needed_ = 0;  // continuation bytes still to come
  // The range the next continuation byte must lie in: narrower than 80-BF right after a lead
  // byte whose full range would allow an overlong form, a surrogate or a value past U+10FFFF.
  std::uint8_t lowest_ = 0x80;
  std::uint8_t highest_ = 0xBF;
};
