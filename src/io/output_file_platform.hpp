// What output_file.cpp asks of the platform; output_file_posix.cpp and output_file_win32.cpp
// each give it. Those that return an int return 0 or the errno of the failure.
#pragma once

#include <string>

// The characters that end a folder's part of a path.
extern const char* const kFolderSeparators;

enum class OutputKind {
  kOpenDescriptor,  // a file this process has open already, written through its descriptor
  kDevice,          // a device, FIFO or socket, which takes the bytes as they come
  kFile,            // anything else: a file to replace, a new name, a folder
};

struct OutputTarget {
  OutputKind kind = OutputKind::kFile;
  int descriptor = -1;  // with kOpenDescriptor
};

// What `path` names, through any symbolic links.
OutputTarget outputTargetOf(const std::string& path);

// A new descriptor for the file that `fd` is open on, sharing its position and its appending;
// -1 with errno set.
int duplicateDescriptor(int fd);

// Opens the device `path` for writing; the descriptor, or -1 with errno set.
int openDevice(const std::string& path);

// Whether `path` is a symbolic link and, if so, what it holds: the path it leads to, as written
// in it. Not a link when `path` does not exist.
int readLink(const std::string& path, bool& isLink, std::string& leadsTo);

// Creates the file `name` for writing, failing with EEXIST if the name is taken; it gets the
// mode a new file gets. The descriptor, or -1 with errno set.
int createFile(const std::string& name);

// A number that no other running process has, to make names of its own with.
unsigned long processNumber();

// Whether this user may replace the existing file `target` (0), or why not: a file that it may
// not write to is kept from it, as it would be from any other program; 0 when `target` does
// not exist.
int mayReplace(const std::string& target);

// Gives the new file `fd` the permission bits of the existing file `target`, without
// set-user-ID, set-group-ID and sticky; nothing when `target` does not exist.
void takePermissionsOf(const std::string& target, int fd);

// Flushes what was written to `fd` to the disk.
int flushToDisk(int fd);

int closeFile(int fd);

// Renames `from` over `to`, in the same folder.
int replace(const std::string& from, const std::string& to);

// Flushes the record of the rename in `folder` (a path ending in a separator, or "" for the
// current folder) to the disk, where the platform keeps such records apart. The new file is in
// place already, so a failure here is not reported: there is nothing left to undo.
void flushFolder(const std::string& folder);
