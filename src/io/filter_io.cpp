#include "io/filter_io.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/stream_io.hpp"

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

void explainTerminalInput(const char* reads, const char* usualForm) {
  if (!isTerminal(stdin)) {
    return;
  }
#ifdef _WIN32
  constexpr const char* kEndKeys = "Ctrl-Z Enter";
#else
  constexpr const char* kEndKeys = "Ctrl-D";
#endif
  report("reading %s from the terminal; end with %s (usually: %s)", reads, kEndKeys, usualForm);
}

int reportFailure(const char* what, int error) {
  report("%s: %s", what, std::strerror(error != 0 ? error : EIO));
  return EXIT_FAILURE;
}

int deliverBytes(std::string_view bytes, const char* failure) {
  const int fd = descriptorOf(stdout);
  int error = writeAll(fd, bytes);
  const int closeError = closeOutput(stdout);
  if (error == 0) {
    error = closeError;
  }
  return error == 0 ? EXIT_SUCCESS : reportFailure(failure, error);
}
