/*
 * Checks how TextInput turns a stream into text: carriage returns go, Ctrl-Z ends it, a leading
 * UTF-8 mark is skipped and a UTF-16 mark refuses the input. Most tests pass through readAll,
 * which gathers text, error and UTF-16 flag into one Read. Fixed bytes come from a temporary file,
 * while pipes with a writer thread cover input that arrives late or in pieces.
 */
#include "io/text_input.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "text_stream.hpp"

namespace {

struct Read {
  std::string text;
  int error = 0;
  bool utf16 = false;
};

// All the text `input` gives, the read error it ends with, and whether it was UTF-16.
Read readAll(std::FILE* input) {
  TextInput text(input);
  Read read;
  // An empty piece is the end, whatever caused it, so the error and the UTF-16 flag are asked for
  // only after the loop.
  for (std::string_view piece = text.next(); !piece.empty(); piece = text.next()) {
    read.text += piece;
  }
  read.error = text.error();
  read.utf16 = text.isUtf16();
  return read;
}

Read readText(const std::string& bytes) { return readFromText(bytes, readAll); }

// A pipe whose writer sends `pieces` one by one, then keeps its end open until the reader is
// done, or at the latest until `patience` has passed, and says which came first.
class SlowPipe {
 public:
  // Starts the writer at once. The read end belongs to input_, the write end to the thread, which
  // closes it when it stops waiting.
  SlowPipe(std::vector<std::string> pieces, std::chrono::seconds patience) {
    std::array<int, 2> ends{};
    EXPECT_EQ(pipe(ends.data()), 0);
    input_ = fdopen(ends[0], "r");
    // The thread starts here in the body because it uses the mutex and the flags, which are
    // declared after writer_ and must exist first. It copies the pieces and the descriptor, as
    // both locals are gone once the constructor returns.
    writer_ = std::thread([this, pieces, patience, fd = ends[1]] {
      for (const std::string& piece : pieces) {
        // The pause lets the reader take one piece before the next is sent, so that a mark can be
        // split between reads.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
      }
      std::unique_lock lock(mutex_);
      // wait_for returns the value of done_, so gaveUp_ is true only if patience ran out before
      // finish was called. A patience of 0 closes the pipe right after the last piece.
      gaveUp_ = !readerDone_.wait_for(lock, patience, [this] { return done_; });
      close(fd);
    });
  }
  SlowPipe(const SlowPipe&) = delete;
  SlowPipe& operator=(const SlowPipe&) = delete;
  // The writer is joined before the read end closes; a write to a pipe without a reader would
  // raise SIGPIPE and end the test program.
  ~SlowPipe() {
    finish();
    std::fclose(input_);
  }

  std::FILE* input() { return input_; }

  // Tells the writer that the reader is done; true when the writer had to close first.
  bool finish() {
    {
      // Setting done_ under the mutex keeps the notification from falling between the writer's
      // check and its wait.
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    readerDone_.notify_one();
    // A test may call finish itself and the destructor calls it again, when there is no thread
    // left to join. After the join gaveUp_ can be read without the lock.
    if (writer_.joinable()) {
      writer_.join();
    }
    return gaveUp_;
  }

 private:
  std::FILE* input_ = nullptr;
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable readerDone_;
  bool done_ = false;
  bool gaveUp_ = false;
};

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

TEST(TextInputTest, DropsCarriageReturnsAndEndsAtCtrlZ) {
  const std::string big(40000, 'x');
  // Some literals are split after \x1a because a hex escape swallows each hex digit that follows
  // it, as c and d would be.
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
    const Read read = readText(c.bytes);
    EXPECT_EQ(read.text, c.text) << "input of " << c.bytes.size() << " bytes";
    EXPECT_EQ(read.error, 0);
    EXPECT_FALSE(read.utf16);
  }
}

TEST(TextInputTest, SkipsAUtf8ByteOrderMarkAndRefusesUtf16) {
  const struct {
    std::string bytes;
    std::string text;
    bool utf16;
  } cases[] = {
      {"\xEF\xBB\xBF" "12,3", "12,3", false},
      {"\xEF\xBB\xBF", "", false},
      {"\xEF\xBB\xBF\r\n\xEF\xBB\xBF", "\n\xEF\xBB\xBF", false},  // only at the very start
      {"\xEF\xBB", "\xEF\xBB", false},
      {"\xEF\xBB" "1", "\xEF\xBB" "1", false},
      {"\xFF", "\xFF", false},
      {"\xFE" "1", "\xFE" "1", false},
      {"\x1a\xEF\xBB\xBF", "", false},
      {std::string("\xFF\xFE" "1\0,\0", 6), "", true},
      {std::string("\xFE\xFF\0" "1\0,", 6), "", true},
      {"\xFF\xFE", "", true},
  };
  for (const auto& c : cases) {
    const Read read = readText(c.bytes);
    EXPECT_EQ(read.text, c.text) << "input of " << c.bytes.size() << " bytes";
    EXPECT_EQ(read.utf16, c.utf16) << "input of " << c.bytes.size() << " bytes";
    EXPECT_EQ(read.error, 0);
  }
}

TEST(TextInputTest, ReadsAByteOrderMarkThatArrivesInPieces) {
  for (const auto& [pieces, text, utf16] :
       {std::tuple{std::vector<std::string>{"\xEF", "\xBB", "\xBF" "1,2"}, "1,2", false},
        std::tuple{std::vector<std::string>{"\xFF", "\xFE" "1"}, "", true}}) {
    SlowPipe pipe(pieces, std::chrono::seconds(0));
    const Read read = readAll(pipe.input());
    EXPECT_EQ(read.text, text);
    EXPECT_EQ(read.utf16, utf16);
  }
}

TEST(TextInputTest, EndsAtCtrlZWithoutWaitingForTheWriterToClose) {
  // The writer holds its end open for up to 60 seconds, so a reader that waits for more bytes
  // after Ctrl-Z makes finish return true.
  SlowPipe pipe({"1,2\r\n", "3\x1a" "4"}, std::chrono::seconds(60));
  const Read read = readAll(pipe.input());
  EXPECT_FALSE(pipe.finish()) << "the reader waited until the writer closed the pipe";
  EXPECT_EQ(read.text, "1,2\n3");
}

TEST(TextInputTest, ReportsAFailedRead) {
  // Opening a directory for reading succeeds on Linux; it is the first read that fails.
  std::FILE* directory = std::fopen("/", "r");
  ASSERT_NE(directory, nullptr);
  const Read read = readAll(directory);
  std::fclose(directory);
  EXPECT_EQ(read.text, "");
  EXPECT_EQ(read.error, EISDIR);
}

TEST(TextInputTest, WaitsForANonBlockingPipe) {
  std::array<int, 2> ends{};
  ASSERT_EQ(pipe(ends.data()), 0);
  // Only the read end is non-blocking: between pieces a read fails with EAGAIN, which must count
  // neither as the end nor as an error.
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
  const Read read = readAll(input);
  writer.join();
  std::fclose(input);
  EXPECT_EQ(read.text, "12,3\n4,5");
  EXPECT_EQ(read.error, 0);
}

}  // namespace
