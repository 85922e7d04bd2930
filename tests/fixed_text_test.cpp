/*
 * Checks a text buffer of fixed capacity: what the append calls write, when the buffer reports
 * overflow, and what delivery does then. Overflow is a state that the caller asks for after
 * appending. Delivery checks it too and fails with status 1.
 */
#include "io/fixed_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "io/filter_io.hpp"

namespace {

TEST(FixedTextTest, AppendsFormattedTextUpToItsCapacity) {
  FixedText<8> text;
  text.appendf("%d,", 12);
  text.appendf("%02X\r\n", 0xAB);
  EXPECT_EQ(text.view(), "12,AB\r\n");
  EXPECT_FALSE(text.overflowed());
  text.appendf("%d", 1);
  // The text was 7 characters long, so this one fills all 8: no place is lost to a terminating
  // NUL.
  EXPECT_EQ(text.view(), "12,AB\r\n1");
  EXPECT_FALSE(text.overflowed());
}

TEST(FixedTextTest, AppendsNumbersAndHexBytesAsPrintfPrintsThem) {
  FixedText<48> text;
  text.appendDecimal(0);
  text.append(" ");
  text.appendDecimal(65529);
  text.append(" ");
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
  // wider type.
  text.appendDecimal(-2147483647 - 1);
  text.append(" ");
  text.appendDecimal(4294967295U);
  text.append(" ");
  const std::uint8_t bytes[] = {0x00, 0x09, 0x0A, 0x90, 0xA0, 0xFF};
  for (const std::uint8_t byte : bytes) {
    text.appendHexByte(byte);
  }
  EXPECT_EQ(text.view(), "0 65529 -2147483648 4294967295 00090A90A0FF");
  EXPECT_FALSE(text.overflowed());
}

TEST(FixedTextTest, SaysWhenTextDidNotFit) {
  FixedText<4> text;
  volatile int number = 12345;  // read at run time: the compiler would see that it cannot fit
  text.appendf("%d", static_cast<int>(number));
  EXPECT_TRUE(text.overflowed());
  EXPECT_EQ(text.view().size(), 4U);

  FixedText<3> digits;
  digits.appendDecimal(123);
  EXPECT_FALSE(digits.overflowed());
  digits.appendDecimal(4);
  EXPECT_TRUE(digits.overflowed());
  FixedText<3> hex;
  hex.appendHexByte(0xAB);
  EXPECT_FALSE(hex.overflowed());
  hex.appendHexByte(0xCD);
  EXPECT_TRUE(hex.overflowed());
  // Text is cut at the capacity, even inside a byte: of CD only the C fits.
  EXPECT_EQ(hex.view(), "ABC");
}

TEST(FixedTextTest, TextThatDidNotFitIsNeverDelivered) {
  FixedText<4> text;
  text.append("12345");
  // EXPECT_EXIT runs this in a child process, and std::exit turns the returned status into one it
  // can check.
  EXPECT_EXIT(std::exit(deliverOutput(text)), testing::ExitedWithCode(1),
              "internal error: the output does not fit in its 4 bytes");
}

}  // namespace
