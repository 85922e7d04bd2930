// Standard input as both filters read it: a byte stream in which carriage returns are dropped
// wherever they stand and the first Ctrl-Z byte ends the text, as on the systems whose editors
// and BASIC interpreters write such files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

#ifndef CELLPACK_READ_BLOCK_SIZE
#define CELLPACK_READ_BLOCK_SIZE 16384
#endif

// Ctrl-Z: the end-of-text mark that older editors and interpreters append to a file.
inline constexpr char kEndOfText = 26;

class TextInput {
 public:
  explicit TextInput(std::FILE* stream) : stream_(stream) {}

  // The next piece of the filtered text, never empty until the text has ended; the view stays
  // valid until the next call. A stream left non-blocking is waited for, not failed on.
  std::string_view next();

  // errno of a failed read (the text ends there), or 0 when the text simply ended.
  [[nodiscard]] int error() const { return error_; }

 private:
  // Bytes taken from the stream per read; the text itself can be of any length. The fuzz build
  // makes it small so that fields and lines are split across reads.
  static constexpr std::size_t kBlockSize = CELLPACK_READ_BLOCK_SIZE;

  // Removes the carriage returns from the first `size` bytes of the block; returns the new size.
  std::size_t dropCarriageReturns(std::size_t size);

  std::FILE* stream_;
  std::array<char, kBlockSize> block_{};
  bool ended_ = false;
  int error_ = 0;
};
