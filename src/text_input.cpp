#include "text_input.hpp"

#include <algorithm>
#include <cerrno>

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
    char* const begin = block_.data();
    char* end = std::find(begin, begin + got, kEndOfText);
    if (end != begin + got) {
      ended_ = true;  // the stream is left unread after Ctrl-Z
    }
    end = std::remove(begin, end, '\r');
    if (end != begin) {
      return {begin, static_cast<std::size_t>(end - begin)};
    }
  }
  return {};
}
