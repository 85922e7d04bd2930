/*
 * Repeats a read until it gives bytes, the end of the input or a real failure, and writes standard
 * output in full before closing it.
 */
#include "io/stream_io.hpp"

#include <cerrno>

#include "io/stream_io_platform.hpp"

std::size_t readSome(int fd, char* into, std::size_t room, int& error) {
  for (;;) {
    errno = 0;
    const long got = readOnce(fd, into, room);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (!readyToRetry(fd, Direction::kReading)) {
      error = errno != 0 ? errno : EIO;
      return 0;
    }
  }
}

int writeStandardOutput(std::string_view bytes) {
  const int error = writeAll(descriptorOf(stdout), bytes);
  // Closed even after a failed write, whose error is then the one returned.
  const int closeError = closeOutput(stdout);
  return error != 0 ? error : closeError;
}
