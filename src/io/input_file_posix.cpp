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
