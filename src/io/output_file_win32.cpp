#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "io/output_file_platform.hpp"

const char* const kFolderSeparators = "/\\:";

namespace {

// Whether the open files `one` and `other` are the same file: the same number on the same
// volume. Wine tells no volume for a handle it was handed from outside (a redirection to a Linux
// file); then the times at which the file was made and last written stand in for it.
bool sameFile(HANDLE one, HANDLE other) {
  FILE_ID_INFO oneId{};
  FILE_ID_INFO otherId{};
  if (GetFileInformationByHandleEx(one, FileIdInfo, &oneId, sizeof oneId) == 0 ||
      GetFileInformationByHandleEx(other, FileIdInfo, &otherId, sizeof otherId) == 0 ||
      std::memcmp(&oneId.FileId, &otherId.FileId, sizeof oneId.FileId) != 0) {
    return false;
  }
  if (oneId.VolumeSerialNumber != 0 && otherId.VolumeSerialNumber != 0) {
    return oneId.VolumeSerialNumber == otherId.VolumeSerialNumber;
  }
  FILE_BASIC_INFO oneTimes{};
  FILE_BASIC_INFO otherTimes{};
  return GetFileInformationByHandleEx(one, FileBasicInfo, &oneTimes, sizeof oneTimes) != 0 &&
         GetFileInformationByHandleEx(other, FileBasicInfo, &otherTimes, sizeof otherTimes) != 0 &&
         oneTimes.CreationTime.QuadPart == otherTimes.CreationTime.QuadPart &&
         oneTimes.LastWriteTime.QuadPart == otherTimes.LastWriteTime.QuadPart;
}

// Whether `path` names the file that the standard stream `stream` (STD_OUTPUT_HANDLE,
// STD_ERROR_HANDLE) is open on, however it is named.
bool isOpenOn(DWORD stream, const std::string& path) {
  const HANDLE output = GetStdHandle(stream);
  if (output == INVALID_HANDLE_VALUE || output == nullptr || GetFileType(output) != FILE_TYPE_DISK) {
    return false;  // no file: a console, a pipe, or none at all
  }
  const HANDLE named = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    return false;
  }
  const bool same = sameFile(output, named);
  CloseHandle(named);
  return same;
}

}  // namespace

OutputTarget outputTargetOf(const std::string& path) {
  struct _stat64 status {};
  if (_stat64(path.c_str(), &status) != 0) {
    return {OutputKind::kFile};  // a new name
  }
  if (isOpenOn(STD_OUTPUT_HANDLE, path)) {
    return {OutputKind::kOpenDescriptor, 1};
  }
  if (isOpenOn(STD_ERROR_HANDLE, path)) {
    return {OutputKind::kOpenDescriptor, 2};
  }
  // A device such as NUL or CON takes the bytes as they come; there is nothing to replace.
  return {(status.st_mode & _S_IFMT) == _S_IFCHR ? OutputKind::kDevice : OutputKind::kFile};
}

int duplicateDescriptor(int fd) { return _dup(fd); }

int openDevice(const std::string& path) { return _open(path.c_str(), _O_WRONLY | _O_BINARY); }

// The links that Windows has need privileges to make; none is followed here.
int readLink(const std::string& /*path*/, bool& isLink, std::string& /*leadsTo*/) {
  isLink = false;
  return 0;
}

int createFile(const std::string& name) {
  return _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

unsigned long processNumber() { return GetCurrentProcessId(); }

// The rename refuses to replace a read-only file.
int mayReplace(const std::string& /*target*/) { return 0; }

// A Windows file has no permission bits beyond read-only, and a read-only file cannot be
// replaced anyway.
void takePermissionsOf(const std::string& /*target*/, int /*fd*/) {}

int flushToDisk(int fd) {
  const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) != 0 ? 0 : EIO;
}

int closeFile(int fd) { return _close(fd); }

int replace(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
      0) {
    return 0;
  }
  return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

// MOVEFILE_WRITE_THROUGH has made the rename durable already.
void flushFolder(const std::string& /*folder*/) {}
