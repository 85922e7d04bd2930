#include "io/filter_io.hpp"
#include "io/filter_io_platform.hpp"

const char* const kEndOfTerminalInput = "Ctrl-D";

// POSIX streams carry bytes as they are already.
void useBinaryStreams() {}
