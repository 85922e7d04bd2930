#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "io/stream_io.hpp"
#include "io/stream_io_platform.hpp"

int descriptorOf(std::FILE* stream) { return fileno(stream); }

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

bool readyToRetry(int fd, Direction direction) {
  if (errno == EINTR) {
    return true;
  }
  if (errno != EAGAIN && errno != EWOULDBLOCK) {
    return false;
  }
  const short event = direction == Direction::kReading ? POLLIN : POLLOUT;
  pollfd ready{fd, event, 0};
  int polled = 0;
  do {
    polled = poll(&ready, 1, -1);
  } while (polled < 0 && errno == EINTR);
  // A poll that fails leaves errno telling why; hang-ups and errors show in the next call.
  return polled >= 0;
}

long readOnce(int fd, char* into, std::size_t room) { return read(fd, into, room); }

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    errno = 0;
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (!readyToRetry(fd, Direction::kWriting)) {
      return errno != 0 ? errno : EIO;
    }
  }
  return 0;
}

// The descriptor itself is closed: the C library at exit only flushes the stream, which holds
// nothing. It is released even when close fails, so a failed close is never repeated.
int closeOutput(std::FILE* stream) { return close(fileno(stream)) == 0 ? 0 : errno; }
