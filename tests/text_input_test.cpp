#include "text_input.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "text_stream.hpp"

namespace {

// All the text `input` gives, and the read error it ends with.
std::pair<std::string, int> readAll(std::FILE* input) {
  TextInput text(input);
  std::string all;
  for (std::string_view piece = text.next(); !piece.empty(); piece = text.next()) {
    all += piece;
  }
  return {all, text.error()};
}

std::pair<std::string, int> readText(const std::string& bytes) {
  return readFromText(bytes, readAll);
}

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

TEST(TextInputTest, DropsCarriageReturnsAndEndsAtCtrlZ) {
  const std::string big(40000, 'x');
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"1\r2", "12"},
      {"\r\r\r", ""},
      {"ab\x1a"
       "cd",
       "ab"},
      {"\x1a", ""},
      {"a\x1a\r\x1a"
       "b",
       "a"},
      {std::string("\0\xff\n", 3), std::string("\0\xff\n", 3)},
      // Across read blocks: carriage returns in every block, Ctrl-Z far from the start.
      {big + "\r\n" + big + "\r" + big, big + "\n" + big + big},
      {big + big + "\x1a" + big, big + big},
      {repeated("ab\r", 20000), repeated("ab", 20000)},  // at every offset of a read block
      {repeated("\r\r\n", 20000), repeated("\n", 20000)},
  };
  for (const auto& c : cases) {
    const auto [text, error] = readText(c.bytes);
    EXPECT_EQ(text, c.text) << "input of " << c.bytes.size() << " bytes";
    EXPECT_EQ(error, 0);
  }
}

TEST(TextInputTest, ReportsAFailedRead) {
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  const auto [text, error] = readAll(directory);
  std::fclose(directory);
  EXPECT_EQ(text, "");
  EXPECT_EQ(error, EISDIR);
}

TEST(TextInputTest, WaitsForANonBlockingPipe) {
  std::array<int, 2> ends{};
  ASSERT_EQ(pipe(ends.data()), 0);
  ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
  std::thread writer([&ends] {
    for (const char* piece : {"12,", "3\r\n4", ",5"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_GT(write(ends[1], piece, std::char_traits<char>::length(piece)), 0);
    }
    close(ends[1]);
  });
  std::FILE* input = fdopen(ends[0], "r");
  ASSERT_NE(input, nullptr);
  const auto [text, error] = readAll(input);
  writer.join();
  std::fclose(input);
  EXPECT_EQ(text, "12,3\n4,5");
  EXPECT_EQ(error, 0);
}

}  // namespace
