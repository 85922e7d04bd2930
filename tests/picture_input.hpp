// Reads bytes as a screen format through a real file, as cellconv does, for the format tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "formats/picture.hpp"
#include "io/input_file.hpp"

struct ReadOutcome {
  std::string problem;  // what the reader or the window said is wrong, or ""
  Screen screen;
};

// A file holding `bytes`, removed again at the end of the test.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes) {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { std::remove(path_.c_str()); }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_ = testing::TempDir() + "cellconv-format-test-" +
                      std::to_string(reinterpret_cast<std::uintptr_t>(this));
};

// Calls `read(input, picture)` on `bytes` and finishes the picture.
template <typename Read>
ReadOutcome readPicture(std::string_view bytes, const ConversionOptions& options, Read read) {
  const TemporaryFile file(bytes);
  InputFile input;
  std::string error;
  EXPECT_TRUE(input.open(file.path(), &error)) << error;
  EXPECT_TRUE(input.makeSeekable(&error)) << error;
  Picture picture(options);
  ReadOutcome outcome;
  outcome.problem = read(input, picture);
  if (outcome.problem.empty()) {
    outcome.problem = picture.finish(outcome.screen);
  }
  return outcome;
}

// The screen's cell as "character/attribute" in hex, for short expectations.
inline std::string cellAt(const Screen& screen, int column, int row) {
  const auto cell = static_cast<std::size_t>(row * kScreenColumns + column);
  char text[8];
  std::snprintf(text, sizeof text, "%02X/%02X", screen.cells.charPlane[cell],
                screen.cells.attrPlane[cell]);
  return text;
}
