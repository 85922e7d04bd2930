/*
 * Checks UTF-8 both ways: the decoder is fed one byte at a time and its steps are written out as
 * text, and the encoder's bytes are compared with known forms at the limits of each length.
 */
#include "formats/screen/utf8_coding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The characters `bytes` decode to, each as U+hex, and "!" for each byte that cannot stand.
std::string decoded(const std::string& bytes) {
  // One decoder serves the whole string, as it keeps the unfinished character between calls to
  // next().
  Utf8Decoder decoder;
  std::string out;
  for (const char byte : bytes) {
    switch (decoder.next(static_cast<std::uint8_t>(byte))) {
      case Utf8Decoder::Step::kCharacter:
        // character() is read only right after a kCharacter step. to_string() writes the code in
        // decimal, so U+0080 appears as "U+128".
        out += "U+" + std::to_string(decoder.character()) + " ";
        break;
      case Utf8Decoder::Step::kInvalid:
        out += "! ";
        break;
      case Utf8Decoder::Step::kMore:
        break;
    }
  }
  // A character still open after the last byte gives no step of its own; only inCharacter()
  // reveals it.
  return out + (decoder.inCharacter() ? "..." : "");
}

// In E2 96 C3 A9, the C3 breaks the open character and is dropped with it, not taken as a new
// start, so A9 then stands alone and is invalid too: two marks in all.
TEST(Utf8CodingTest, DecodesTheShortestFormsOnly) {
  const struct {
    const char* name;
    std::string bytes;
    std::string characters;  // decimal
  } cases[] = {
      {"ASCII", "A\x7f", "U+65 U+127 "},
      {"the ends of each length", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80"
                                  "\xF4\x8F\xBF\xBF",
       "U+128 U+2047 U+2048 U+65535 U+65536 U+1114111 "},
      {"a continuation byte alone", "\x80", "! "},
      // The byte that breaks a character is dropped, and each continuation byte after it.
      {"overlong forms", "\xC0\x80\xC1\xBF\xE0\x9F\xBF\xF0\x8F\xBF\xBF",
       "! ! ! ! ! ! ! ! ! "},
      {"surrogates", "\xED\xA0\x80\xED\x9F\xBF", "! ! U+55295 "},
      {"past U+10FFFF", "\xF4\x90\x80\x80\xF5", "! ! ! ! "},
      {"a lead byte where a continuation should be", "\xE2\x96\xC3\xA9", "! ! "},
      {"cut short", "\xE2\x96", "..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decoded(c.bytes), c.characters) << c.name;
  }
}

TEST(Utf8CodingTest, EncodesEachLength) {
  // The characters go into one string, which shows that appendUtf8() keeps what is already there.
  std::string text;
  for (const char32_t character : {U'A', U'é', U'█', U'\U0001F600', U'\U0010FFFF'}) {
    appendUtf8(text, character);
  }
  EXPECT_EQ(text, "Aé█\U0001F600\U0010FFFF");
}

TEST(Utf8CodingTest, EncodesTheEndsOfEachLength) {
  const struct {
    char32_t character;
    std::string bytes;
  } cases[] = {
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
  };
  for (const auto& c : cases) {
    std::string text;
    appendUtf8(text, c.character);
    EXPECT_EQ(text, c.bytes) << static_cast<std::uint32_t>(c.character);
  }
}

}  // namespace
