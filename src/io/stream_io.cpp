#include "io/stream_io.hpp"

#include <cerrno>
#include <climits>
#include <cstddef>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#ifdef _WIN32

int descriptorOf(std::FILE* stream) { return _fileno(stream); }

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

// Windows has no non-blocking standard streams to wait for.
bool readyToRetry(int /*fd*/, Direction /*direction*/) { return errno == EINTR; }

namespace {
long readOnce(int fd, char* into, std::size_t room) {
  return _read(fd, into, room < INT_MAX ? static_cast<unsigned>(room) : INT_MAX);
}
}  // namespace

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const unsigned chunk = bytes.size() < INT_MAX ? static_cast<unsigned>(bytes.size()) : INT_MAX;
    const int written = _write(fd, bytes.data(), chunk);
    if (written < 0) {
      // A pipe whose reader has gone fails with ERROR_NO_DATA (or, under wine,
      // ERROR_PIPE_NOT_CONNECTED), which the C runtime calls EINVAL; the user is better told
      // what it is.
      const DWORD cause = GetLastError();
      if (errno == EINVAL && (cause == ERROR_NO_DATA || cause == ERROR_PIPE_NOT_CONNECTED)) {
        return EPIPE;
      }
      return errno != 0 ? errno : EIO;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Closed through the stream, so that the C runtime does not close the descriptor again at exit.
int closeOutput(std::FILE* stream) { return std::fclose(stream) == 0 ? 0 : errno; }

#else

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

namespace {
long readOnce(int fd, char* into, std::size_t room) { return read(fd, into, room); }
}  // namespace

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

#endif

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
