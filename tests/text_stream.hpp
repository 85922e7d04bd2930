// Hands text to a unit that reads a stream, through a temporary file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

// Calls `read` with a stream that holds `text` from its start, and returns what it returns.
template <typename Read>
auto readFromText(std::string_view text, Read read) {
  std::FILE* stream = std::tmpfile();
  EXPECT_NE(stream, nullptr);
  EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), stream), text.size());
  std::rewind(stream);
  auto result = read(stream);
  std::fclose(stream);
  return result;
}
