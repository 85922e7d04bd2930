#include "io/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "io/stream_io.hpp"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr const char* kFolderSeparators = "/\\:";
#else
constexpr char kFolderSeparators = '/';
#endif

// The folder part of `path`, with its separator, or "" for a bare name.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kFolderSeparators);
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

#ifdef _WIN32

// A new file beside the target, created here and so not anyone else's.
int createTemporary(const std::string& path, std::string& temporary) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporary = folderOf(path) + ".cellconv-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(attempt) + ".tmp";
    const int fd = _open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                         _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

int closeFile(int fd) { return _close(fd); }

// A device such as NUL or CON takes the bytes as they come; there is nothing to replace.
bool isDevice(const std::string& path) {
  struct _stat64 status {};
  return _stat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFCHR;
}

int openDevice(const std::string& path) { return _open(path.c_str(), _O_WRONLY | _O_BINARY); }

// Windows keeps no symbolic links that need following here.
std::string resolved(const std::string& path) { return path; }

int replace(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
    return 0;
  }
  return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

#else

int createTemporary(const std::string& path, std::string& temporary) {
  temporary = folderOf(path) + ".cellconv-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd >= 0) {
    // mkstemp makes the file private; give it the mode a new file would get, or keep the
    // target's if there is one.
    struct stat target {};
    mode_t mode = 0;
    if (stat(path.c_str(), &target) == 0) {
      mode = target.st_mode & 07777;
    } else {
      const mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
  }
  return fd;
}

int closeFile(int fd) { return close(fd); }

// A device, a FIFO or a socket (/dev/null, /dev/stdout, a named pipe) takes the bytes as they
// come: renaming a file over it would put a plain file in its place.
bool isDevice(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

int openDevice(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CLOEXEC); }

// The file that `path` names, through any symbolic links, so that a link stays a link and its
// target gets the new contents; `path` itself when it does not exist yet.
std::string resolved(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    return path;
  }
  std::string target(real);
  std::free(real);  // realpath allocates it with malloc
  return target;
}

int replace(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

#endif

// Writes all of `bytes` to the newly opened `fd` (or reports why it could not be opened) and
// closes it. Returns 0 or the errno of the first failure.
int writeAndClose(int fd, std::string_view bytes) {
  if (fd < 0) {
    return errno != 0 ? errno : EIO;
  }
  const int error = writeAll(fd, bytes);
  if (closeFile(fd) != 0 && error == 0) {
    return errno != 0 ? errno : EIO;
  }
  return error;
}

}  // namespace

int writeFileWhole(const std::string& path, std::string_view bytes) {
  if (isDevice(path)) {
    return writeAndClose(openDevice(path), bytes);
  }
  const std::string target = resolved(path);
  std::string temporary;
  const int fd = createTemporary(target, temporary);
  if (fd < 0) {
    return errno != 0 ? errno : EIO;  // nothing was made
  }
  int error = writeAndClose(fd, bytes);
  if (error == 0) {
    error = replace(temporary, target);
  }
  if (error != 0) {
    // The failure reported is the write's; a temporary file that cannot be removed either
    // has nothing more to say.
    static_cast<void>(std::remove(temporary.c_str()));
  }
  return error;
}
