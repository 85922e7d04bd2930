#include "formats/memory/basic_memory.hpp"

#include <gtest/gtest.h>

namespace {

TEST(BasicMemoryTest, CountsLinkNumberTokensTextAndEnd) {
  const struct {
    const char* line;
    std::size_t size;
  } cases[] = {
      // The hex listing's lines, as measured: 30, 14 and 13 bytes.
      {"30010 data C9,C9,C9,C9,C9,C9,C9,C9\r\n", 30},
      {"30000 ' chars\r\n", 14},
      {"31260 ' attr\r\n", 13},
      // REM and DATA are one byte each; what follows them is kept as typed.
      {"30000 REM packed screen 40 x 25\r\n", 2 + 2 + 1 + 22 + 1},
      {"30010 DATA \"K<\"\r\n", 2 + 2 + 1 + 5 + 1},
      {"5 DATA\n", 2 + 2 + 1 + 1},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(mergedSize(test.line), test.size) << test.line;
  }
  EXPECT_EQ(mergedSize("30000 ' chars\r\n31260 ' attr\r\n"), 27U);
}

}  // namespace
