// Low-level I/O on the standard streams' file descriptors that carries on where a stream is
// slow: a descriptor left non-blocking by a parent process is waited for, and interrupted
// calls are repeated, so only real failures reach the user.
#pragma once

#include <cstdio>
#include <string_view>

enum class Direction { kReading, kWriting };

// The file descriptor under a standard stream.
int descriptorOf(std::FILE* stream);

// After a call on `fd` failed with errno: if the cause was only a non-blocking descriptor not
// ready yet, waits until it is ready and returns true; otherwise returns false, errno intact.
bool waitUntilReady(int fd, Direction direction);

// Writes all of `bytes` to `fd`. Returns 0, or the errno of the failure.
int writeAll(int fd, std::string_view bytes);

// Closes the stream's descriptor, so that an error the system reports only at close (a network
// file system, a disk quota) is not lost. Returns 0, or the errno of the failure. Nothing may
// be written to the stream afterwards.
int closeOutput(std::FILE* stream);
