// Low-level I/O on the standard streams' file descriptors that carries on where a stream is
// slow: a descriptor left non-blocking by a parent process is waited for, and interrupted
// calls are repeated, so only real failures reach the user.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

// Bytes taken from an input per read at most. The fuzz build makes it small, so that fields,
// lines and cells are split across reads.
#ifndef CELLPACK_READ_BLOCK_SIZE
#define CELLPACK_READ_BLOCK_SIZE 16384
#endif

enum class Direction { kReading, kWriting };

// The file descriptor under a standard stream.
int descriptorOf(std::FILE* stream);

// True when the stream is a terminal (a console on Windows).
bool isTerminal(std::FILE* stream);

// After a call on `fd` failed with errno, tells whether the same call should simply be made
// again: it was interrupted by a signal, or `fd` is non-blocking and was not ready yet (then
// this waits until it is). False for a real failure, errno intact.
bool readyToRetry(int fd, Direction direction);

// Reads what `fd` has to give now, at most `room` bytes, waiting only while it has nothing: a
// pipe or terminal hands over what its writer has sent without waiting for more. Returns the
// number of bytes read, 0 at the end of the input; sets `error` to the errno of a failed read.
std::size_t readSome(int fd, char* into, std::size_t room, int& error);

// Writes all of `bytes` to `fd`. Returns 0, or the errno of the failure.
int writeAll(int fd, std::string_view bytes);

// Closes the stream's descriptor, so that an error the system reports only at close (a network
// file system, a disk quota) is not lost. Returns 0, or the errno of the failure. Nothing may
// be written to the stream afterwards.
int closeOutput(std::FILE* stream);

// Writes all of `bytes` on standard output and closes it (closeOutput). Returns 0, or the errno
// of the first failure.
int writeStandardOutput(std::string_view bytes);
