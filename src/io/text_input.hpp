// Standard input as both filters read it: a byte stream in which carriage returns are dropped
// wherever they stand and the first Ctrl-Z byte ends the text, as on the systems whose editors
// and BASIC interpreters write such files. A UTF-8 byte-order mark at the very start, which
// Windows editors and spreadsheets put there, is skipped; UTF-16 text is recognised by its
// byte-order mark and refused, since its bytes are not the characters they look like.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "file_bytes.hpp"
#include "io/stream_io.hpp"

// What to tell a user whose text came as UTF-16.
inline constexpr const char* kUtf16Message =
    "the text is UTF-16; save it as ASCII or UTF-8 text and try again";

// Where text is read from: a stream, after the bytes that were already taken from its start to
// look at them (InputFile::peek), which come first. When the stream ended within those bytes it
// is not read again: a terminal would wait for a second end.
struct TextSource {
  // cppcheck-suppress noExplicitConstructor ; a stream read from its start is a source
  TextSource(std::FILE* from) : stream(from) {}
  TextSource(std::FILE* from, std::string_view alreadyTaken, bool endedWithin)
      : stream(from), taken(alreadyTaken), ended(endedWithin) {}

  std::FILE* stream;
  std::string_view taken;
  bool ended = false;
};

class TextInput {
 public:
  explicit TextInput(const TextSource& source);

  // The next piece of the filtered text, never empty until the text has ended; the view stays
  // valid until the next call. Hands over what the stream has to give as soon as it has it, so
  // a writer that sends the text and a Ctrl-Z gets its answer without closing the stream. A
  // stream left non-blocking is waited for, not failed on.
  std::string_view next();

  // errno of a failed read (the text ends there), or 0 when the text simply ended.
  [[nodiscard]] int error() const { return error_; }

  // True when the input starts with a UTF-16 byte-order mark; next() then gives no text.
  [[nodiscard]] bool isUtf16() const { return utf16_; }

 private:
  // Bytes taken from the stream per read at most; the text itself can be of any length. The
  // fuzz build makes it small so that fields and lines are split across reads.
  static constexpr std::size_t kBlockSize = CELLPACK_READ_BLOCK_SIZE;
  static_assert(kBlockSize >= 4, "a block holds any byte-order mark");

  // Reads into the block after its first `size` bytes; returns the new size. Ends the text at
  // the end of the stream or a failed read.
  std::size_t readMore(std::size_t size);

  // Reads on until the first bytes of the stream show whether a byte-order mark stands there;
  // returns how many bytes of the block it takes up, or of the `size` read so far.
  std::size_t byteOrderMark(std::size_t& size);

  int fd_;
  std::string_view taken_;  // what is left of the bytes taken from the stream before
  bool streamEnded_;
  std::array<char, kBlockSize> block_{};
  bool atStart_ = true;
  bool ended_ = false;
  bool utf16_ = false;
  int error_ = 0;
};
