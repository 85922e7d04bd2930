// cellpack: reads 3000 comma-separated cell values on standard input and prints the packed
// character and attribute planes as a BASIC DATA listing on standard output.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cell_image.hpp"
#include "cell_value_reader.hpp"
#include "data_listing_writer.hpp"

namespace {

// Carriage returns and Ctrl-Z are the reader's to interpret, and the output's line ends are
// CR LF by format, so no C library text mode may translate either stream.
void useBinaryStreams() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

// Standard error is the last resort: a message that cannot be written there has nowhere left
// to go, so these writes are deliberately left unchecked. Every line ends in CR LF.

void reportCount(std::uint64_t separatorCount) {
  static_cast<void>(
      std::fprintf(stderr, "count:%llu\r\n", static_cast<unsigned long long>(separatorCount)));
}

int reject() {
  static_cast<void>(std::fputs("err!\r\n", stderr));
  return EXIT_FAILURE;
}

int fail(const char* what, int error) {
  static_cast<void>(
      std::fprintf(stderr, "%s: %s\r\n", what, std::strerror(error != 0 ? error : EIO)));
  return EXIT_FAILURE;
}

}  // namespace

int main() {
  useBinaryStreams();

  CellImage image;
  image.clear();

  const ReadResult input = CellValueReader::read(stdin, image);
  if (input.error != 0) {
    return fail("read error", input.error);
  }
  if (input.separatorCount != kValueCount - 1) {
    return reject();
  }
  // Standard error is unbuffered, so this line is out before any of the listing.
  reportCount(input.separatorCount);

  errno = 0;  // so that a failure below is named by its own errno
  if (!DataListingWriter::write(stdout, image) || std::fflush(stdout) != 0) {
    return fail("write error", errno);
  }
  return EXIT_SUCCESS;
}
