/*
 * Turns raw bytes into filtered text, one block at a time: next() has readMore fill the block,
 * first from the bytes taken earlier and then from the stream, lets byteOrderMark look at the very
 * first bytes, and then cuts at Ctrl-Z and drops carriage returns in place. The view it returns
 * points into that block, which the next call overwrites. Once ended_ is set, nothing more is
 * read.
 */
#include "io/text_input.hpp"

#include <algorithm>
#include <cstring>

#include "io/stream_io.hpp"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::array kMarks{kUtf8Mark, kUtf16LittleEndianMark, kUtf16BigEndianMark};

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// True when `start` is shorter than a mark that it begins, so more bytes must decide.
bool couldStillBecomeAMark(std::string_view start) {
  // True for no bytes at all or for EF BB; false for the whole mark EF BB BF or for a plain
  // letter.
  return std::any_of(kMarks.begin(), kMarks.end(), [start](std::string_view mark) {
    return start.size() < mark.size() && startsWith(mark, start);
  });
}

// Moves the runs of bytes between carriage returns down over them; memchr finds them far
// faster than a byte-by-byte loop would. Returns the new size.
std::size_t dropCarriageReturns(char* begin, std::size_t size) {
  const char* const end = begin + size;
  char* out = static_cast<char*>(std::memchr(begin, '\r', size));
  if (out == nullptr) {
    return size;
  }
  // With "a\rb\rc", b moves to index 1 and c to index 2, giving size 3. A run may overlap the
  // place it moves to, hence memmove.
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

}  // namespace

TextInput::TextInput(const TextSource& source)
    : fd_(descriptorOf(source.stream)), taken_(source.taken), streamEnded_(source.ended) {}

std::size_t TextInput::readMore(std::size_t size) {
  if (!taken_.empty()) {
    const std::size_t got = std::min(taken_.size(), block_.size() - size);
    std::memcpy(block_.data() + size, taken_.data(), got);
    taken_.remove_prefix(got);
    return size + got;
  }
  if (streamEnded_) {
    ended_ = true;
    return size;
  }
  const std::size_t got = readSome(fd_, block_.data() + size, block_.size() - size, error_);
  // A failed read also gives 0 bytes, so it ends the text as the stream's end does; only error_
  // tells the two apart.
  ended_ = got == 0;
  return size + got;
}

std::size_t TextInput::byteOrderMark(std::size_t& size) {
  while (!ended_ && couldStillBecomeAMark({block_.data(), size})) {
    size = readMore(size);
  }
  const std::string_view start(block_.data(), size);
  if (startsWith(start, kUtf16LittleEndianMark) || startsWith(start, kUtf16BigEndianMark)) {
    utf16_ = true;
    ended_ = true;
    return size;
  }
  return startsWith(start, kUtf8Mark) ? kUtf8Mark.size() : 0;
}

std::string_view TextInput::next() {
  while (!ended_) {
    std::size_t size = readMore(0);
    std::size_t skipped = 0;
    if (atStart_) {
      atStart_ = false;
      // May read further to complete a mark, and so enlarge `size`.
      skipped = byteOrderMark(size);
      if (utf16_) {
        break;
      }
    }
    char* const text = block_.data() + skipped;
    size -= skipped;
    if (const void* stop = std::memchr(text, kCtrlZ, size)) {
      size = static_cast<std::size_t>(static_cast<const char*>(stop) - text);
      ended_ = true;  // the stream is left unread after Ctrl-Z
    }
    size = dropCarriageReturns(text, size);
    // A block of nothing but carriage returns shrinks to nothing; the loop then reads on, since
    // callers take an empty view as the end.
    if (size != 0) {
      return {text, size};
    }
  }
  return {};
}
