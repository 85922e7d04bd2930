// Reads bytes as a screen format through a real file, as cellconv does, for the format tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "convert/conversion_options.hpp"
#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"
#include "io/output_text.hpp"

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
  // The process's id too: ctest runs tests side by side, each in a process of its own, where
  // the same object may well sit at the same address.
  std::string path_ = testing::TempDir() + "cellconv-format-test-" + std::to_string(getpid()) +
                      "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
};

// Calls `read(input, &picture, &problem)` on `bytes` and finishes the picture, with the window
// and iCE colours of `options`.
template <typename Read>
ReadOutcome readPicture(std::string_view bytes, const ConversionOptions& options, Read read) {
  const TemporaryFile file(bytes);
  InputFile input;
  std::string problem;
  EXPECT_TRUE(input.open(file.path(), &problem)) << problem;
  EXPECT_TRUE(input.makeSeekable(&problem)) << problem;
  Picture picture(options.window(), options.iceColors);
  ReadOutcome outcome;
  if (read(input, &picture, &outcome.problem)) {
    picture.finish(&outcome.screen, &outcome.problem);
  }
  return outcome;
}

// The bytes that `write` makes of `screen`; a failure to make them fails the test.
inline std::string writtenBy(bool (*write)(const Screen&, std::string*, std::string*),
                             const Screen& screen) {
  std::string bytes;
  std::string problem;
  EXPECT_TRUE(write(screen, &bytes, &problem)) << problem;
  return bytes;
}
inline std::string writtenBy(bool (*write)(const Screen&, OutputText*, std::string*),
                             const Screen& screen) {
  OutputText out;
  std::string problem;
  EXPECT_TRUE(write(screen, &out, &problem)) << problem;
  return out.text();
}

// Sets cell `cell`, counted in reading order, of `screen`.
inline void setCell(Screen& screen, std::size_t cell, std::uint8_t character,
                    std::uint8_t attribute) {
  screen.cells[2 * cell] = character;
  screen.cells[2 * cell + 1] = attribute;
}

// The screen's cell as "character/attribute" in hex, for short expectations.
inline std::string cellAt(const Screen& screen, int column, int row) {
  if (column >= static_cast<int>(screen.size.columns) || row >= static_cast<int>(screen.size.rows)) {
    return "outside";
  }
  char text[8];
  std::snprintf(text, sizeof text, "%02X/%02X",
                screen.character(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)),
                screen.attribute(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)));
  return text;
}
