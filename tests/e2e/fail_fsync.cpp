// Preloaded into a program under test: flushing a file to the disk fails with EIO, as a disk
// that has gone bad or a network file system that lost its server reports it.
#include <cerrno>

extern "C" int fsync(int /*fd*/) {
  errno = EIO;
  return -1;
}
