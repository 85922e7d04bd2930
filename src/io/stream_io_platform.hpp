// What stream_io.cpp asks of the platform; stream_io_posix.cpp and stream_io_win32.cpp each
// give it.
#pragma once

#include <cstddef>

// One read of at most `room` bytes from `fd`, as the system's own read call: the count read, 0
// at the end of the input, or a negative number with errno set.
long readOnce(int fd, char* into, std::size_t room);
