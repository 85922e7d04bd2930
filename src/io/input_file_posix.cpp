#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/input_file_platform.hpp"

int describeFile(int fd, FileKind& kind, std::uint64_t& size) {
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    return errno;
  }
  kind = S_ISREG(status.st_mode)   ? FileKind::kRegular
         : S_ISDIR(status.st_mode) ? FileKind::kFolder
                                   : FileKind::kOther;
  size = kind == FileKind::kRegular ? static_cast<std::uint64_t>(status.st_size) : 0;
  return 0;
}

int seekTo(int fd, std::uint64_t offset) {
  return lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

int positionOf(int fd, std::uint64_t& offset) {
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0) {
    return errno;
  }
  offset = static_cast<std::uint64_t>(at);
  return 0;
}

namespace {

// The null device, which gives nothing and cannot say so by FIONREAD.
bool isNullDevice(int fd) {
  struct stat status {};
  struct stat null {};
  return fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && stat("/dev/null", &null) == 0 &&
         status.st_rdev == null.st_rdev;
}

}  // namespace

bool endsBeforeAnyByte(int fd) {
  pollfd ready{fd, POLLIN, 0};
  int polled = 0;
  do {
    polled = poll(&ready, 1, -1);
  } while (polled < 0 && errno == EINTR);
  if (polled <= 0 || (ready.revents & (POLLERR | POLLNVAL)) != 0) {
    return false;  // the read that follows tells what is wrong
  }
  // Readable or hung up, with nothing waiting: the input has ended.
  int waiting = 0;
  if (ioctl(fd, FIONREAD, &waiting) == 0) {
    return waiting == 0;
  }
  return isNullDevice(fd);
}
