#include "io/input_file.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/stream_io.hpp"

#ifdef _WIN32
#include <io.h>
#define fstat _fstat64
using FileStatus = struct _stat64;
#else
#include <unistd.h>
using FileStatus = struct stat;
#endif

namespace {

// Copies all that `from` gives to the temporary file `to`. Returns 0 or the errno.
int copyAll(std::FILE* from, std::FILE* to) {
  std::array<char, 16384> block{};
  int error = 0;
  for (;;) {
    const std::size_t got = readSome(descriptorOf(from), block.data(), block.size(), error);
    if (got == 0) {
      return error;
    }
    if (std::fwrite(block.data(), 1, got, to) != got) {
      return errno != 0 ? errno : EIO;
    }
  }
}

}  // namespace

InputFile::~InputFile() {
  if (owned_ && stream_ != nullptr) {
    static_cast<void>(std::fclose(stream_));  // read only: nothing is lost if this fails
  }
}

int InputFile::open(const std::string& path) {
  if (path == "-") {
    stream_ = stdin;
    return 0;
  }
  errno = 0;
  stream_ = std::fopen(path.c_str(), "rb");
  if (stream_ == nullptr) {
    return errno != 0 ? errno : ENOENT;
  }
  owned_ = true;
  FileStatus status{};
  if (fstat(descriptorOf(stream_), &status) == 0 && (status.st_mode & S_IFMT) == S_IFDIR) {
    return EISDIR;
  }
  return 0;
}

int InputFile::makeSeekable() {
  FileStatus status{};
  if (fstat(descriptorOf(stream_), &status) != 0) {
    return errno;
  }
  if ((status.st_mode & S_IFMT) == S_IFREG) {
    size_ = static_cast<std::uint64_t>(status.st_size);
    return 0;
  }
  std::FILE* copy = std::tmpfile();
  if (copy == nullptr) {
    return errno != 0 ? errno : EIO;
  }
  const int error = copyAll(stream_, copy);
  if (error != 0 || std::fflush(copy) != 0) {
    const int cause = error != 0 ? error : errno;
    static_cast<void>(std::fclose(copy));  // the failure reported is the one before
    return cause;
  }
  if (owned_) {
    static_cast<void>(std::fclose(stream_));  // read to its end already
  }
  stream_ = copy;
  owned_ = true;
  return makeSeekable();
}

bool InputFile::open(const std::string& path, std::string* error) {
  if (const int failure = open(path); failure != 0) {
    *error = std::strerror(failure);
    return false;
  }
  return true;
}

bool InputFile::makeSeekable(std::string* error) {
  if (const int failure = makeSeekable(); failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  return true;
}

int InputFile::readAt(std::uint64_t offset, char* into, std::size_t length,
                      std::size_t& got) const {
  got = 0;
  const int fd = descriptorOf(stream_);
#ifdef _WIN32
  if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) {
    return errno;
  }
#else
  if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    return errno;
  }
#endif
  while (got < length) {
    int error = 0;
    const std::size_t piece = readSome(fd, into + got, length - got, error);
    if (piece == 0) {
      return error;
    }
    got += piece;
  }
  return 0;
}

std::string_view ByteRange::next() {
  if (next_ >= end_ || error_ != 0) {
    return {};
  }
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(end_ - next_, block_.size()));
  std::size_t got = 0;
  error_ = input_.readAt(next_, block_.data(), wanted, got);
  next_ += got;
  if (got < wanted && error_ == 0) {
    next_ = end_;  // the file has become shorter than it was
  }
  return {block_.data(), got};
}
