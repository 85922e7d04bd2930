/*
 * Switches the three standard streams to binary; bytes that passed through one earlier were
 * already translated.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "io/filter_io.hpp"
#include "io/filter_io_platform.hpp"

const char* const kEndOfTerminalInput = "Ctrl-Z Enter";

void useBinaryStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
