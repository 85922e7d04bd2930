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

// Writes `bytes` to the file `path`. Returns true, or false with `*error` saying why
// ("write error: No space left on device").
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string* error);
