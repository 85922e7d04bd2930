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

}  // namespace

OutputFile::~OutputFile() {
  switch (kind_) {
    case Kind::kNewFile:
      // Unfinished: the new file goes, and the target stays as it was.
      static_cast<void>(closeFile(fd_));
      static_cast<void>(std::remove(temporary_.c_str()));
      return;
    case Kind::kDescriptor:
      static_cast<void>(closeFile(fd_));
      return;
    case Kind::kStandardOutput:
    case Kind::kNone:
      return;
  }
}

bool OutputFile::open(const std::string& path, std::string* error) {
  const OutputTarget output = outputTargetOf(path);
  switch (output.kind) {
    case OutputKind::kOpenDescriptor:
      // Standard output is written as "-" writes it; any other descriptor stays open for what
      // else is written there (standard error's messages), and a duplicate of it is written
      // and closed instead, which reports an error the system gives only at close.
      if (output.descriptor == descriptorOf(stdout)) {
        openStandardOutput();
        return true;
      }
      fd_ = duplicateDescriptor(output.descriptor);
      break;
    case OutputKind::kDevice:
      fd_ = openDevice(path);
      break;
    case OutputKind::kFile:
      return openNewFile(path, error);
  }
  if (fd_ < 0) {
    return succeeded(lastError(), error);
  }
  kind_ = Kind::kDescriptor;
  return true;
}

void OutputFile::openStandardOutput() {
  kind_ = Kind::kStandardOutput;
  fd_ = descriptorOf(stdout);
}

bool OutputFile::openNewFile(const std::string& path, std::string* error) {
  if (!succeeded(followLinks(path, target_), error) || !succeeded(mayReplace(target_), error)) {
    return false;
  }
  fd_ = createTemporary(target_, temporary_);
  if (fd_ < 0) {  // nothing was made
    const int cause = lastError();
    if (cause == ENOENT && target_ != path) {
      *error = "is a symbolic link to " + target_ + ", in a folder that does not exist";
      return false;
    }
    return succeeded(cause, error);
  }
  kind_ = Kind::kNewFile;
  takePermissionsOf(target_, fd_);
  return true;
}

// NOLINTNEXTLINE(readability-make-member-function-const): it changes the file, if not the object
bool OutputFile::write(std::string_view bytes, std::string* error) {
  return succeeded(writeAll(fd_, bytes), error);
}

bool OutputFile::finish(std::string* error) {
  const Kind kind = kind_;
  kind_ = Kind::kNone;  // whatever happens now, the destructor has nothing left to do
  switch (kind) {
    case Kind::kStandardOutput:
      return succeeded(closeOutput(stdout), error);
    case Kind::kDescriptor:
      return succeeded(closeFile(fd_) != 0 ? lastError() : 0, error);
    case Kind::kNewFile:
      break;
    case Kind::kNone:
      return true;
  }
  int cause = flushToDisk(fd_);
  if (closeFile(fd_) != 0 && cause == 0) {
    cause = lastError();
  }
  if (cause == 0) {
    cause = replace(temporary_, target_);
  }
  if (cause != 0) {
    // The failure reported is the write's; a temporary file that cannot be removed either
    // has nothing more to say.
    static_cast<void>(std::remove(temporary_.c_str()));
    return succeeded(cause, error);
  }
  flushFolder(folderOf(target_));
  return true;
}

bool writeFileWhole(const std::string& path, std::string_view bytes, std::string* error) {
  OutputFile output;
  return output.open(path, error) && output.write(bytes, error) && output.finish(error);
}
