/*
 * Checks a converter that takes a decimal field byte by byte and gives a 32-bit value. Most cases
 * pass through convert, which feeds a new converter and reads the value once at the end, so no
 * case can affect the next. The last test instead keeps one converter for two fields, with a reset
 * between them.
 */
#include "formats/values/field_converter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

void feedAll(FieldConverter& converter, const std::string& bytes) {
  for (const char byte : bytes) {
    // Where char is signed, the byte \240 would go in as -96; the cast makes it 160.
    converter.feed(static_cast<unsigned char>(byte));
  }
}

std::int32_t convert(const std::string& field) {
  FieldConverter converter;
  feedAll(converter, field);
  return converter.value();
}

struct Case {
  std::string field;
  std::int32_t value;
};

TEST(FieldConverterTest, ConvertsLikeADecimalNumberWithLeadingSpaceAndSign) {
  // Conversion stops at the first byte that cannot continue the number, and later digits are not
  // picked up: "1 2" is 1. A field with no digits before that point is 0.
  const Case cases[] = {
      {"", 0},
      {"42", 42},
      {"0012", 12},
      {"+17", 17},
      {"-1", -1},
      {"-0", 0},
      {"   ", 0},
      {" \t\n\v\f\r 9", 9},
      {"  \n 7", 7},
      {"5 ", 5},
      {"5\n", 5},
      {"12abc", 12},
      {"1 2", 1},
      {"abc", 0},
      {"+-5", 0},
      {"--5", 0},
      {"- 7", 0},
      {"+", 0},
      // Octal escapes: a three-digit escape ends where the digit 7 or 9 after it begins.
      {std::string("\0007", 2), 0},
      {"\2407", 0},  // bytes of 128 and above are not white space
      {"\2057", 0},
      {"7\3779", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(c.field), c.value) << "field \"" << c.field << "\"";
  }
}

TEST(FieldConverterTest, WrapsModulo2To32) {
  const Case cases[] = {
      {"2147483647", 2147483647}, {"2147483648", INT32_MIN},   {"-2147483648", INT32_MIN},
      {"4294967295", -1},         {"4294967296", 0},           {"4294967297", 1},
      {"-4294967297", -1},        {"10000000000", 1410065408},  // 10^10 - 2 * 2^32
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(c.field), c.value) << "field \"" << c.field << "\"";
  }
}

TEST(FieldConverterTest, ValueDoesNotDependOnFieldLength) {
  // The zeros and the ten digits make 100000 bytes, yet leading zeros must not use up any limit on
  // digits.
  const Case cases[] = {
      {std::string(300, ' ') + "7", 7},
      {std::string(100000, '\n') + "-3", -3},
      {std::string(99990, '0') + "1234567890", 1234567890},
      {"12" + std::string(100000, 'x'), 12},
      // 10^100000 - 1 is -1 modulo 2^32, because 2^32 divides 10^32.
      {std::string(100000, '9'), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(c.field), c.value) << "field of " << c.field.size() << " bytes";
  }
}

TEST(FieldConverterTest, ResetStartsAFreshField) {
  FieldConverter converter;
  feedAll(converter, "-9x");
  // A leftover sign would make the second field negative, and a leftover 9 would turn the 4 into
  // 94.
  converter.reset();
  feedAll(converter, " 4");
  EXPECT_EQ(converter.value(), 4);
}

}  // namespace
