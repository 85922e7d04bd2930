#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "io/stream_io.hpp"
#include "io/stream_io_platform.hpp"

int descriptorOf(std::FILE* stream) { return _fileno(stream); }

bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

// Windows has no non-blocking standard streams to wait for.
bool readyToRetry(int /*fd*/, Direction /*direction*/) { return errno == EINTR; }

long readOnce(int fd, char* into, std::size_t room) {
  return _read(fd, into, room < INT_MAX ? static_cast<unsigned>(room) : INT_MAX);
}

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
