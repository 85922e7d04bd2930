#include "filter_io.hpp"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "stream_io.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

void useBinaryStreams() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

// Standard error is the last resort: a message that cannot be written there has nowhere left
// to go, so these writes are deliberately left unchecked.
void report(const char* format, ...) {
  std::array<char, 512> line{};
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line.data(), line.size() - 2, format, arguments);
  va_end(arguments);
  if (length < 0) {
    return;
  }
  // One write for the whole line, so that it reaches an unbuffered standard error in one piece.
  const std::size_t end = std::strlen(line.data());
  line[end] = '\r';
  line[end + 1] = '\n';
  static_cast<void>(std::fwrite(line.data(), 1, end + 2, stderr));
}

int reportFailure(const char* what, int error) {
  report("%s: %s", what, std::strerror(error != 0 ? error : EIO));
  return EXIT_FAILURE;
}

int deliverOutput(std::string_view text) {
  const int fd = descriptorOf(stdout);
  int error = writeAll(fd, text);
  const int closeError = closeOutput(fd);
  if (error == 0) {
    error = closeError;
  }
  return error == 0 ? EXIT_SUCCESS : reportFailure("write error", error);
}
