/*
 * Checks that utf8Of gives the glyph of a code page 437 byte in UTF-8, even for control codes: 1B
 * becomes an arrow, NUL a space.
 */
#include "formats/screen/code_page_437.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(CodePage437Test, GivesEachByteAsTheVgaFontDrawsItInUtf8) {
  const struct {
    std::string_view bytes;
    std::string_view utf8;
  } cases[] = {
      {"Matt\xfd", "Matt²"},
      {"plain ASCII ~", "plain ASCII ~"},
      {"\x1b[0m", "←[0m"},
      {"\x01\x7f\x80\xb0\xe1", "☺⌂Ç░ß"},
      {std::string_view("a\0b", 3), "a b"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8Of(c.bytes), c.utf8) << c.utf8;
  }
}

}  // namespace
