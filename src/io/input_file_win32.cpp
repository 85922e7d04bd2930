#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "io/input_file_platform.hpp"

int describeFile(int fd, FileKind& kind, std::uint64_t& size) {
  struct _stat64 status {};
  if (_fstat64(fd, &status) != 0) {
    return errno;
  }
  const auto type = status.st_mode & _S_IFMT;
  kind = type == _S_IFREG   ? FileKind::kRegular
         : type == _S_IFDIR ? FileKind::kFolder
                            : FileKind::kOther;
  size = kind == FileKind::kRegular ? static_cast<std::uint64_t>(status.st_size) : 0;
  return 0;
}

int seekTo(int fd, std::uint64_t offset) {
  return _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0 ? errno : 0;
}

int positionOf(int fd, std::uint64_t& offset) {
  const __int64 at = _lseeki64(fd, 0, SEEK_CUR);
  if (at < 0) {
    return errno;
  }
  offset = static_cast<std::uint64_t>(at);
  return 0;
}

// Only a pipe can tell: it has bytes waiting, or its writer has gone (a broken pipe). Windows
// has no call that waits for either, so the pipe is looked at again every few milliseconds.
bool endsBeforeAnyByte(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_PIPE) {
    return false;
  }
  for (;;) {
    DWORD waiting = 0;
    if (PeekNamedPipe(handle, nullptr, 0, nullptr, &waiting, nullptr) == 0) {
      return GetLastError() == ERROR_BROKEN_PIPE;
    }
    if (waiting != 0) {
      return false;
    }
    Sleep(10);
  }
}
