#include "io/input_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;

using InputFileTest = TemporaryFolderTest;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Byte `i` of the inputs here: each differs from its neighbours, so a read at the wrong place
// shows.
char byteAt(std::size_t i) { return static_cast<char>(i % 251); }

// The bytes from `begin` to `end` of the inputs here.
std::string bytesFrom(std::size_t begin, std::size_t end) {
  std::string bytes;
  for (std::size_t i = begin; i < end; ++i) {
    bytes += byteAt(i);
  }
  return bytes;
}

// Feeds `count` bytes into the FIFO `path` from a thread of its own, as a pipe's writer would.
class FifoWriter {
 public:
  FifoWriter(const fs::path& path, std::size_t count) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::signal(SIGPIPE, SIG_IGN);  // a reader that stops early must not end the test
    thread_ = std::thread([path, count] {
      // Whole rounds of the pattern, so that each block goes on from the last.
      const std::string block = bytesFrom(0, 251 * 256);
      const int fd = open(path.c_str(), O_WRONLY);
      for (std::size_t written = 0; fd >= 0 && written < count;) {
        const std::size_t at = written % block.size();
        const std::size_t piece = std::min(block.size() - at, count - written);
        const ssize_t n = write(fd, block.data() + at, piece);
        if (n <= 0) {
          break;
        }
        written += static_cast<std::size_t>(n);
      }
      close(fd);
    });
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;
  ~FifoWriter() { thread_.join(); }

 private:
  std::thread thread_;
};

// `size` bytes at `path`, in a regular file or fed through a FIFO (`pipe`), removed again at
// the end. An InputFile that reads it goes first, so that the FIFO's writer is not left waiting.
class InputAt {
 public:
  InputAt(const fs::path& path, bool pipe, std::size_t size) : path_(path) {
    if (pipe) {
      writer_.emplace(path, size);
    } else {
      std::ofstream(path, std::ios::binary) << bytesFrom(0, size);
    }
  }
  InputAt(const InputAt&) = delete;
  InputAt& operator=(const InputAt&) = delete;
  ~InputAt() {
    writer_.reset();
    fs::remove(path_);
  }

 private:
  fs::path path_;
  std::optional<FifoWriter> writer_;
};

// Standard input is `path`'s file, `at` bytes in, as a shell leaves it to the next reader in
// `{ head -c 7 >/dev/null; cellconv - out; } < file`, for as long as this lives.
class StandardInputAt {
 public:
  StandardInputAt(const fs::path& path, off_t at) : saved_(dup(STDIN_FILENO)) {
    const int file = open(path.c_str(), O_RDONLY);
    EXPECT_GE(file, 0);
    EXPECT_EQ(lseek(file, at, SEEK_SET), at);
    EXPECT_EQ(dup2(file, STDIN_FILENO), STDIN_FILENO);
    close(file);
  }
  StandardInputAt(const StandardInputAt&) = delete;
  StandardInputAt& operator=(const StandardInputAt&) = delete;
  ~StandardInputAt() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST_F(InputFileTest, KnowsTheSizeOfAFileAndHoldsAPipeOfUpTo64MiB) {
  const struct {
    const char* name;
    bool pipe;  // fed through a FIFO, else a regular file
    std::size_t size;
    bool held;  // read, else refused
  } cases[] = {
      {"an empty file", false, 0, true},
      {"a file", false, 5000, true},
      {"an empty pipe", true, 0, true},
      {"a pipe", true, 5000, true},
      {"a pipe of 64 MiB", true, 64 * kMiB, true},
      {"a pipe of 64 MiB and a byte", true, 64 * kMiB + 1, false},
  };
  for (const auto& c : cases) {
    const fs::path path = folder_ / "input";
    const InputAt made(path, c.pipe, c.size);
    InputFile input;
    std::string error;
    ASSERT_TRUE(input.open(path.string(), &error)) << c.name << ": " << error;
    EXPECT_EQ(input.makeSeekable(&error), c.held) << c.name << ": " << error;
    if (c.held) {
      EXPECT_EQ(input.size(), c.size) << c.name;
      // The first bytes, some across the first MiB, the last, and none past the end.
      for (const std::size_t from : {std::size_t{0}, kMiB - 2, c.size < 3 ? 0 : c.size - 3}) {
        std::string read(4, '\0');
        std::size_t got = 0;
        EXPECT_EQ(input.readAt(from, read.data(), read.size(), got), 0) << c.name;
        EXPECT_EQ(read.substr(0, got), bytesFrom(from, std::min(from + 4, c.size))) << c.name;
      }
    } else {
      EXPECT_EQ(error, "holds more than 64 MiB; give the picture as a file") << c.name;
    }
  }
}

TEST_F(InputFileTest, ReadsAFileOrAPipeWholeUpToItsBound) {
  // Before it is read whole, the input may have been looked at (peek) or made seekable: the
  // bytes are those of the input all the same, once each. Past the bound it is refused with
  // the caller's words, and none of it is taken.
  enum class Before { kNothing, kPeek, kMakeSeekable };
  constexpr std::uint64_t kNoBound = UINT64_MAX;
  const struct {
    const char* name;
    bool pipe;  // fed through a FIFO, else a regular file
    std::size_t size;
    Before before;
    const char* error;  // "" where it is read
    std::uint64_t most = kNoBound;
    // Where set, the input is standard input, the file with this many bytes of it read before.
    std::size_t readBefore = 0;
  } cases[] = {
      {"a file", false, 5000, Before::kNothing, ""},
      {"an empty file", false, 0, Before::kNothing, ""},
      {"a file looked at", false, 5000, Before::kPeek, ""},
      {"a file made seekable", false, 5000, Before::kMakeSeekable, ""},
      {"a pipe of more than a MiB", true, 3 * kMiB + 5, Before::kNothing, ""},
      {"an empty pipe", true, 0, Before::kNothing, ""},
      {"a pipe looked at", true, 5000, Before::kPeek, ""},
      {"a pipe made seekable", true, kMiB + 5, Before::kMakeSeekable, ""},
      {"a pipe of 64 MiB and a byte", true, 64 * kMiB + 1, Before::kNothing,
       "holds more than 64 MiB; give the picture as a file"},
      {"a file of its bound", false, 5000, Before::kNothing, "", 5000},
      {"a file a byte past its bound", false, 5001, Before::kNothing, "too much", 5000},
      {"a file made seekable, past its bound", false, 5001, Before::kMakeSeekable, "too much",
       5000},
      {"a pipe past its bound", true, 5001, Before::kPeek, "too much", 5000},
      {"standard input, a file 7 bytes in", false, 100, Before::kNothing, "", kNoBound, 7},
      {"standard input, a file 7 bytes in, looked at", false, 100, Before::kPeek, "", kNoBound, 7},
      {"standard input, 93 bytes of a file left, its bound", false, 100, Before::kNothing, "", 93,
       7},
  };
  for (const auto& c : cases) {
    const fs::path path = folder_ / "input";
    const InputAt made(path, c.pipe, c.size);
    std::optional<StandardInputAt> standardInput;
    if (c.readBefore != 0) {
      standardInput.emplace(path, static_cast<off_t>(c.readBefore));
    }
    InputFile input;
    std::string error;
    ASSERT_TRUE(input.open(c.readBefore != 0 ? "-" : path.string(), &error))
        << c.name << ": " << error;
    std::string head;
    if (c.before == Before::kPeek) {
      ASSERT_TRUE(input.peek(300, &head, &error)) << c.name << ": " << error;
    } else if (c.before == Before::kMakeSeekable) {
      ASSERT_TRUE(input.makeSeekable(&error)) << c.name << ": " << error;
    }
    std::string bytes;
    const bool read = input.readWhole(c.most, "too much", &bytes, &error);
    EXPECT_EQ(read, *c.error == '\0') << c.name << ": " << error;
    if (read) {
      EXPECT_TRUE(bytes == bytesFrom(c.readBefore, c.size))
          << c.name << ": " << bytes.size() << " bytes";
    } else {
      EXPECT_EQ(error, c.error) << c.name;
      EXPECT_EQ(bytes.capacity(), std::string().capacity()) << c.name;
    }
  }
}

TEST_F(InputFileTest, ReadsAFileOfAnySizeWhereItLies) {
  const fs::path path = folder_ / "large.bin";
  std::ofstream(path, std::ios::binary) << "start";
  fs::resize_file(path, 64 * kMiB + 1);  // a sparse file, quickly made
  InputFile input;
  std::string error;
  ASSERT_TRUE(input.open(path.string(), &error)) << error;
  EXPECT_TRUE(input.makeSeekable(&error)) << error;
  EXPECT_EQ(input.size(), 64 * kMiB + 1);
  std::string first(5, '\0');
  std::size_t got = 0;
  EXPECT_EQ(input.readAt(0, first.data(), first.size(), got), 0);
  EXPECT_EQ(first, "start");
}

TEST_F(InputFileTest, TakesStandardInputFromWhereAnEarlierReaderLeftIt) {
  const fs::path path = folder_ / "file.bin";
  std::ofstream(path, std::ios::binary) << bytesFrom(0, 100);
  const StandardInputAt standardInput(path, 7);
  InputFile input;
  std::string error;
  EXPECT_TRUE(input.open("-", &error)) << error;
  EXPECT_TRUE(input.makeSeekable(&error)) << error;
  EXPECT_EQ(input.size(), 93U);
  std::string read(3, '\0');
  std::size_t got = 0;
  EXPECT_EQ(input.readAt(90, read.data(), read.size(), got), 0);
  EXPECT_EQ(read.substr(0, got), bytesFrom(97, 100));
}

TEST_F(InputFileTest, SaysWhyAFileCannotBeOpened) {
  const struct {
    const char* name;
    std::string path;
    const char* error;
  } cases[] = {
      {"a missing file", path("missing.bin"), "No such file or directory"},
      {"a folder", folder_.string(), "Is a directory"},
  };
  for (const auto& c : cases) {
    InputFile input;
    std::string error;
    EXPECT_FALSE(input.open(c.path, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
