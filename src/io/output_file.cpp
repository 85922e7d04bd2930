#include "io/output_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/output_file_platform.hpp"
#include "io/stream_io.hpp"

namespace {

// The folder part of `path`, with its separator, or "" for a bare name.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kFolderSeparators);
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The errno of the call that just failed, never 0.
int lastError() { return errno != 0 ? errno : EIO; }

// Sets `*error` for a failure with errno `cause`, if there was one; true when there was none.
bool succeeded(int cause, std::string* error) {
  if (cause != 0) {
    *error = std::string("write error: ") + std::strerror(cause);
  }
  return cause == 0;
}

// As many links as Linux follows in one path before it gives up (ELOOP).
constexpr int kMostLinks = 40;

// `path` through any chain of symbolic links, each relative one taken from its link's folder:
// the file to replace, or to create where the last link dangles; `path` itself for a name that
// is not a link. Returns 0 or the errno of the failure.
int followLinks(const std::string& path, std::string& target) {
  target = path;
  for (int links = 0; links < kMostLinks; ++links) {
    bool isLink = false;
    std::string leadsTo;
    if (const int cause = readLink(target, isLink, leadsTo); cause != 0 || !isLink) {
      return cause;
    }
    const bool fromTheRoot = leadsTo.find_first_of(kFolderSeparators) == 0;
    target = fromTheRoot ? leadsTo : folderOf(target).append(leadsTo);
  }
  return ELOOP;
}

// A new file beside `target`, created here and so not anyone else's; -1 with errno set when
// none can be made.
int createTemporary(const std::string& target, std::string& temporary) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporary = folderOf(target) + ".cellconv-" + std::to_string(processNumber()) + "-" +
                std::to_string(attempt) + ".tmp";
    const int fd = createFile(temporary);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

// Writes all of `bytes` to the newly opened `fd` (or reports why it could not be opened),
// flushes them to the disk if `durably`, and closes it. Returns 0 or the errno of the first
// failure.
int writeAndClose(int fd, std::string_view bytes, bool durably) {
  if (fd < 0) {
    return lastError();
  }
  int cause = writeAll(fd, bytes);
  if (cause == 0 && durably) {
    cause = flushToDisk(fd);
  }
  if (closeFile(fd) != 0 && cause == 0) {
    cause = lastError();
  }
  return cause;
}

// Writes `bytes` through `fd`, a descriptor this process was given, as it is open: at its
// position, or at the end where it appends. Standard output is closed after, as for "-"; any
// other descriptor stays open for what else is written there (standard error's messages), and
// a duplicate of it is closed instead, which reports an error the system gives only at close.
int writeThrough(int fd, std::string_view bytes) {
  if (fd == descriptorOf(stdout)) {
    return writeStandardOutput(bytes);
  }
  return writeAndClose(duplicateDescriptor(fd), bytes, false);
}

}  // namespace

bool writeFileWhole(const std::string& path, std::string_view bytes, std::string* error) {
  const OutputTarget output = outputTargetOf(path);
  switch (output.kind) {
    case OutputKind::kOpenDescriptor:
      return succeeded(writeThrough(output.descriptor, bytes), error);
    case OutputKind::kDevice:
      return succeeded(writeAndClose(openDevice(path), bytes, false), error);
    case OutputKind::kFile:
      break;
  }
  std::string target;
  if (!succeeded(followLinks(path, target), error)) {
    return false;
  }
  if (!succeeded(mayReplace(target), error)) {
    return false;
  }
  std::string temporary;
  const int fd = createTemporary(target, temporary);
  if (fd < 0) {  // nothing was made
    const int cause = lastError();
    if (cause == ENOENT && target != path) {
      *error = "is a symbolic link to " + target + ", in a folder that does not exist";
      return false;
    }
    return succeeded(cause, error);
  }
  takePermissionsOf(target, fd);
  int cause = writeAndClose(fd, bytes, true);
  if (cause == 0) {
    cause = replace(temporary, target);
  }
  if (cause != 0) {
    // The failure reported is the write's; a temporary file that cannot be removed either
    // has nothing more to say.
    static_cast<void>(std::remove(temporary.c_str()));
    return succeeded(cause, error);
  }
  flushFolder(folderOf(target));
  return true;
}
