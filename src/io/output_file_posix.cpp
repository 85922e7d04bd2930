#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "io/output_file_platform.hpp"

const char* const kFolderSeparators = "/";

namespace {

// The descriptor that one of the system's names for its open descriptors stands for
// (/dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), or -1 for any other path.
int descriptorNamed(std::string_view path) {
  constexpr std::array<std::string_view, 3> kStandardStreams = {"/dev/stdin", "/dev/stdout",
                                                                "/dev/stderr"};
  for (std::size_t fd = 0; fd < kStandardStreams.size(); ++fd) {
    if (path == kStandardStreams[fd]) {
      return static_cast<int>(fd);
    }
  }
  for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(folder)) {
      continue;
    }
    // The number as the system writes it: digits, without leading zeros.
    const std::string_view digits = path.substr(folder.size());
    int fd = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    const bool canonical = !digits.empty() && digits.front() >= '0' && digits.front() <= '9' &&
                           (digits.front() != '0' || digits.size() == 1);
    if (canonical && error == std::errc{} && end == digits.data() + digits.size()) {
      return fd;
    }
  }
  return -1;
}

// Whether descriptor `fd` is open on the file that `named` describes.
bool isOpenOn(int fd, const struct stat& named) {
  struct stat open {};
  return fstat(fd, &open) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

OutputTarget outputTargetOf(const std::string& path) {
  if (const int fd = descriptorNamed(path); fd >= 0) {
    return {OutputKind::kOpenDescriptor, fd};
  }
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) {
    return {OutputKind::kFile};  // a new name
  }
  // The file that standard output or standard error is already open on, by whatever name.
  constexpr std::array<int, 2> kStandardOutputs = {STDOUT_FILENO, STDERR_FILENO};
  const auto* const output = std::find_if(kStandardOutputs.begin(), kStandardOutputs.end(),
                                          [&named](int fd) { return isOpenOn(fd, named); });
  if (output != kStandardOutputs.end()) {
    return {OutputKind::kOpenDescriptor, *output};
  }
  // A device, a FIFO or a socket (/dev/null, a named pipe): renaming a file over it would put a
  // plain file in its place.
  return {S_ISREG(named.st_mode) || S_ISDIR(named.st_mode) ? OutputKind::kFile
                                                            : OutputKind::kDevice};
}

int duplicateDescriptor(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); }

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
