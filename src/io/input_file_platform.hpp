// What input_file.cpp asks of the platform; input_file_posix.cpp and input_file_win32.cpp each
// give it.
#pragma once

#include <cstdint>

enum class FileKind { kRegular, kFolder, kOther };

// What the open file `fd` is and, for a regular file, its size in bytes. Returns 0 or the errno
// of the failure.
int describeFile(int fd, FileKind& kind, std::uint64_t& size);

// Moves the read position of `fd` to byte `offset`. Returns 0 or the errno of the failure.
int seekTo(int fd, std::uint64_t offset);

// Where the read position of `fd` stands now, in bytes from the start. Returns 0 or the errno of
// the failure.
int positionOf(int fd, std::uint64_t& offset);

// Waits until `fd`, an input that cannot seek (a pipe, a terminal, a socket, a device), has a
// byte to give or has ended, and takes nothing from it. True when it ended before giving any
// byte; false when a byte is waiting, or when the input cannot tell without being read.
bool endsBeforeAnyByte(int fd);
