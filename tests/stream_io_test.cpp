/*
 * Exercises writing to raw descriptors and closing streams where they are most likely to go wrong:
 * a full pipe that does not block, a device without room, and a descriptor already closed. Results
 * are errno values, with 0 for success. closeOutput closes the descriptor but leaves the FILE to
 * its caller, so the tests still call fclose to free it.
 */
#include "io/stream_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

TEST(StreamIoTest, WritesAllToASlowNonBlockingReader) {
  std::array<int, 2> ends{};
  ASSERT_EQ(pipe(ends.data()), 0);
  // The text is 28,890 bytes, so a pipe of 4096 fills while the reader sleeps, and the writer has
  // to wait for room.
  ASSERT_EQ(fcntl(ends[1], F_SETPIPE_SZ, 4096), 4096);
  ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  std::string text;
  for (int i = 0; i < 5000; ++i) {
    text += std::to_string(i) + "\r\n";
  }
  std::string received;
  std::thread reader([&] {
    std::array<char, 1000> buffer{};
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (ssize_t n = 0; (n = read(ends[0], buffer.data(), buffer.size())) > 0;) {
      received.append(buffer.data(), static_cast<std::size_t>(n));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_EQ(writeAll(ends[1], text), 0);
  std::FILE* output = fdopen(ends[1], "w");
  ASSERT_NE(output, nullptr);
  // This close gives the reader its end of file; without it join would never return.
  EXPECT_EQ(closeOutput(output), 0);
  std::fclose(output);  // frees the stream; its descriptor is gone already
  reader.join();
  close(ends[0]);
  EXPECT_EQ(received, text);
}

TEST(StreamIoTest, ReportsWhyAWriteOrCloseFailed) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const int fd = fileno(full);
  EXPECT_EQ(writeAll(fd, "x"), ENOSPC);
  EXPECT_EQ(closeOutput(full), 0);
  EXPECT_EQ(writeAll(fd, "x"), EBADF);
  EXPECT_EQ(closeOutput(full), EBADF);
  EXPECT_EQ(writeAll(fd, ""), 0);  // nothing to write, nothing to fail
  std::fclose(full);               // frees the stream
}

}  // namespace
