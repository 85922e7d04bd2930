// Preloaded into a program under test: closing standard output closes it but reports EIO, as
// a network file system or a full disk quota reports a failed write only at close.
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

extern "C" int close(int fd) {
  const long closed = syscall(SYS_close, fd);
  if (fd == STDOUT_FILENO && closed == 0) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(closed);
}
