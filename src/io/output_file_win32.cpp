#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "io/output_file_platform.hpp"

const char* const kFolderSeparators = "/\\:";

namespace {

// Whether `path` names the file that standard output is open on: the same file on the same
// volume, however it is named.
bool isStandardOutput(const std::string& path) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  BY_HANDLE_FILE_INFORMATION outputFile{};
  if (output == INVALID_HANDLE_VALUE || output == nullptr ||
      GetFileInformationByHandle(output, &outputFile) == 0) {
    return false;  // no file: a console, a pipe, or none at all
  }
  const HANDLE named =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION namedFile{};
  const bool known = GetFileInformationByHandle(named, &namedFile) != 0;
  CloseHandle(named);
  return known && namedFile.dwVolumeSerialNumber == outputFile.dwVolumeSerialNumber &&
         namedFile.nFileIndexHigh == outputFile.nFileIndexHigh &&
         namedFile.nFileIndexLow == outputFile.nFileIndexLow;
}

}  // namespace

OutputKind outputKindOf(const std::string& path) {
  struct _stat64 status {};
  if (_stat64(path.c_str(), &status) != 0) {
    return OutputKind::kFile;  // a new name
  }
  if (isStandardOutput(path)) {
    return OutputKind::kStandardOutput;
  }
  // A device such as NUL or CON takes the bytes as they come; there is nothing to replace.
  return (status.st_mode & _S_IFMT) == _S_IFCHR ? OutputKind::kDevice : OutputKind::kFile;
}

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
