// Writes an output file whole or not at all: the bytes go to a new file in the same folder,
// which is flushed to the disk and renamed over the target only after a complete, successful
// write and close (and the folder flushed after the rename, where the platform has it), so a
// crash too leaves the old file or the new one. A failure leaves an existing target as it was,
// and no temporary file behind.
//
// A new file gets the mode new files get (0666 less the umask); a replaced file keeps its
// permission bits, without set-user-ID, set-group-ID and sticky. A symbolic link stays a link:
// the file it leads to is replaced, or created if the link dangles. A device or a FIFO is
// written to as it is. A file that this process already has open is written through its
// descriptor, as it is open (appending if it appends) and never replaced: one named by the
// descriptor (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), and the file that standard
// output or standard error is open on, by any name (`log 2>> log`).
#pragma once

#include <string>
#include <string_view>

// An output written in pieces as they are made, as writeFileWhole writes it whole: open() takes
// the target (a new file beside it, or the descriptor or device it names), write() adds to it,
// finish() puts it in place. A new file that is not finished is removed, the target left as it
// was. Each returns true, or false with `*error` saying why ("write error: No space left on
// device"); after a failure only the destructor remains to be called.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  bool open(const std::string& path, std::string* error);
  // Standard output, closed by finish() so that an error the system reports only at close is
  // caught too.
  void openStandardOutput();
  bool write(std::string_view bytes, std::string* error);
  bool finish(std::string* error);

 private:
  enum class Kind { kNone, kStandardOutput, kDescriptor, kNewFile };

  bool openNewFile(const std::string& path, std::string* error);

  Kind kind_ = Kind::kNone;
  int fd_ = -1;
  std::string temporary_;  // with kNewFile: the new file, and the file it replaces
  std::string target_;
};

// Writes `bytes` to the file `path`. Returns true, or false with `*error` saying why.
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string* error);
