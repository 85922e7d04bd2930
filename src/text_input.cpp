#include "text_input.hpp"

#include <cerrno>
#include <cstring>

#include "stream_io.hpp"

std::string_view TextInput::next() {
  while (!ended_) {
    errno = 0;  // so that a failed read is named by its own errno
    const std::size_t got = std::fread(block_.data(), 1, block_.size(), stream_);
    if (got < block_.size()) {
      // A short block means end of file, a failed read, or a non-blocking stream with nothing
      // to give yet; only a real failure is an error.
      if (std::ferror(stream_) == 0) {
        ended_ = true;
      } else if (waitUntilReady(descriptorOf(stream_), Direction::kReading)) {
        std::clearerr(stream_);
      } else {
        error_ = errno != 0 ? errno : EIO;
        ended_ = true;
      }
    }
    std::size_t size = got;
    if (const void* stop = std::memchr(block_.data(), kEndOfText, got)) {
      size = static_cast<std::size_t>(static_cast<const char*>(stop) - block_.data());
      ended_ = true;  // the stream is left unread after Ctrl-Z
    }
    size = dropCarriageReturns(size);
    if (size != 0) {
      return {block_.data(), size};
    }
  }
  return {};
}

// Moves the runs of bytes between carriage returns down over them; memchr finds them far
// faster than a byte-by-byte loop would.
std::size_t TextInput::dropCarriageReturns(std::size_t size) {
  char* const begin = block_.data();
  const char* const end = begin + size;
  char* out = static_cast<char*>(std::memchr(begin, '\r', size));
  if (out == nullptr) {
    return size;
  }
  for (const char* in = out + 1; in < end;) {
    const void* nextReturn = std::memchr(in, '\r', static_cast<std::size_t>(end - in));
    const char* runEnd = nextReturn != nullptr ? static_cast<const char*>(nextReturn) : end;
    const auto run = static_cast<std::size_t>(runEnd - in);
    std::memmove(out, in, run);
    out += run;
    in = runEnd + 1;
  }
  return static_cast<std::size_t>(out - begin);
}
