// A cell's character, upper and lower values, and the two bytes they pack into, for the tests
// of every reader of values.
#pragma once

struct PackingCase {
  const char* character;
  const char* upper;
  const char* lower;
  unsigned charByte;
  unsigned attrByte;
};

inline constexpr PackingCase kPackingCases[] = {
    {"65", "3", "12", 0x41, 0x3C},        {"300", "0", "0", 0x2C, 0x80},
    {"4096", "0", "0", 0x00, 0x00},       {"-1", "0", "0", 0xFF, 0x80},
    {"32", "9", "0", 0x20, 0x90},         {"32", "17", "0", 0x20, 0x10},
    {"32", "0", "20", 0x20, 0x14},        {"32", "-1", "1", 0x20, 0xF1},
    {"2147483648", "0", "0", 0x00, 0x00}, {"0", "0", "255", 0x00, 0xFF},
};
