#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "io/output_file_platform.hpp"

const char* const kFolderSeparators = "/";

OutputKind outputKindOf(const std::string& path) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) {
    return OutputKind::kFile;  // a new name
  }
  struct stat output {};
  if (fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == named.st_dev &&
      output.st_ino == named.st_ino) {
    return OutputKind::kStandardOutput;
  }
  // A device, a FIFO or a socket (/dev/null, a named pipe): renaming a file over it would put a
  // plain file in its place.
  return S_ISREG(named.st_mode) || S_ISDIR(named.st_mode) ? OutputKind::kFile
                                                            : OutputKind::kDevice;
}

int openDevice(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CLOEXEC); }

int readLink(const std::string& path, bool& isLink, std::string& leadsTo) {
  struct stat status {};
  isLink = lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  if (!isLink) {
    return 0;
  }
  std::array<char, 4096> text{};
  const ssize_t length = readlink(path.c_str(), text.data(), text.size());
  if (length < 0) {
    return errno;
  }
  if (static_cast<std::size_t>(length) == text.size()) {
    return ENAMETOOLONG;
  }
  leadsTo.assign(text.data(), static_cast<std::size_t>(length));
  return 0;
}

int createFile(const std::string& name) {
  return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

unsigned long processNumber() { return static_cast<unsigned long>(getpid()); }

int mayReplace(const std::string& target) {
  return access(target.c_str(), W_OK) == 0 || errno == ENOENT ? 0 : errno;
}

void takePermissionsOf(const std::string& target, int fd) {
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) {
    // Set-user-ID, set-group-ID and sticky are not given to a file that this program wrote.
    static_cast<void>(fchmod(fd, old.st_mode & 0777));  // a file we cannot chmod keeps its own
  }
}

int flushToDisk(int fd) { return fsync(fd) == 0 ? 0 : errno; }

int closeFile(int fd) { return close(fd); }

int replace(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void flushFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    static_cast<void>(fsync(fd));
    static_cast<void>(close(fd));
  }
}
