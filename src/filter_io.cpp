/*
 * Sets the standard streams to binary on Windows and turns the outcome of the final write into an
 * exit status.
 */
#include "filter_io.hpp"

#include <cerrno>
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

int reportFailure(const char* what, int error) {
  // An error of 0 would read as success, so EIO takes its place.
  report("%s: %s", what, std::strerror(error != 0 ? error : EIO));
  return EXIT_FAILURE;
}

int deliverOutput(std::string_view text) {
  const int fd = descriptorOf(stdout);
  int error = writeAll(fd, text);
  // Closed even after a failed write, whose error is then the one reported.
  const int closeError = closeOutput(stdout);
  if (error == 0) {
    error = closeError;
  }
  return error == 0 ? EXIT_SUCCESS : reportFailure("write error", error);
}
