// What filter_io.cpp asks of the platform; filter_io_posix.cpp and filter_io_win32.cpp each
// give it.
#pragma once

// The keys that end input typed on a terminal, as the user is told them.
extern const char* const kEndOfTerminalInput;
