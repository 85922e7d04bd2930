#include "io/fixed_text.hpp"

#include <gtest/gtest.h>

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
  EXPECT_EQ(text.view(), "12,AB\r\n1");
  EXPECT_FALSE(text.overflowed());
}

TEST(FixedTextTest, SaysWhenTextDidNotFit) {
  FixedText<4> text;
  volatile int number = 12345;  // read at run time: the compiler would see that it cannot fit
  text.appendf("%d", static_cast<int>(number));
  EXPECT_TRUE(text.overflowed());
  EXPECT_EQ(text.view().size(), 4U);
}

TEST(FixedTextTest, TextThatDidNotFitIsNeverDelivered) {
  FixedText<4> text;
  text.append("12345");
  EXPECT_EXIT(std::exit(deliverOutput(text)), testing::ExitedWithCode(1),
              "internal error: the output does not fit in its 4 bytes");
}

}  // namespace
