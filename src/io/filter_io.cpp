/*
 * Turns the result of a stream call into a message and an exit status: deliverBytes() hands a
 * non-zero errno to reportFailure().
 */
#include "io/filter_io.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/filter_io_platform.hpp"
#include "io/stream_io.hpp"

void explainTerminalInput(const char* reads, const char* usualForm) {
  if (!isTerminal(stdin)) {
    return;
  }
  report("reading %s from the terminal; end with %s (usually: %s)", reads, kEndOfTerminalInput,
         usualForm);
}

int reportFailure(const char* what, int error) {
  // An errno of 0 would read as success, so EIO is told instead.
  report("%s: %s", what, std::strerror(error != 0 ? error : EIO));
  return EXIT_FAILURE;
}

int deliverBytes(std::string_view bytes, const char* failure) {
  const int error = writeStandardOutput(bytes);
  return error == 0 ? EXIT_SUCCESS : reportFailure(failure, error);
}
