/*
 * Checks gdMessageLine against a table of raw gd messages, with and without a library prefix, and
 * the line expected of each.
 */
#include "formats/picture/gd_message.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GdMessageTest, KeepsWhatAMessageSaysIsWrongAsOneLine) {
  const struct {
    // A literal is split where a hex digit follows an escape: unsplit, \x1F would take in the "da"
    // of "data".
    const char* message;
    // Colons inside the fault stay, as in "IDAT: CRC error"; a run of blanks and control bytes
    // becomes one space, and none at the ends.
    const char* line;
  } cases[] = {
      {"gd-png: fatal libpng error: IDAT: CRC error\n", "IDAT: CRC error"},
      {"gd-jpeg: JPEG library reports unrecoverable error: Bogus marker length",
       "Bogus marker length"},
      {"gd-jpeg, libjpeg: recoverable error: Corrupt JPEG data: premature end of data segment\n",
       "Corrupt JPEG data: premature end of data segment"},
      {"gd-jpeg: JPEG library reports unrecoverable error: Huffman table 0x02 was not defined",
       "Huffman table 0x02 was not defined"},
      {"gd-png error: setjmp returns error condition 3\n", "setjmp returns error condition 3"},
      {"IDAT: CRC error", "IDAT: CRC error"},
      {"gd-png: fatal libpng error: bad\r\n\tpixel\x7F  data\n", "bad pixel data"},
      {"gd-gif: bad\x1Bpixel\x01in\x1F" "data", "bad pixel in data"},
      {"  gd-gif: \n", ""},
      {"\n", ""},
      {"gd-png: A", "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gdMessageLine(c.message), c.line) << c.message;
  }
}

}  // namespace
