// An input file of any size, read a block at a time: a named file, or standard input for "-".
// Formats that keep their metadata at the end (a SAUCE record) need to read there first, so
// input that cannot seek (a pipe, a terminal) is copied to an unnamed temporary file first:
// memory stays fixed whatever the input's size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "io/error_text.hpp"
#include "io/stream_io.hpp"

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Opens `path`, or takes standard input for "-". Returns true, or false with `error` set.
  bool open(const std::string& path, std::string* error);

  // Makes the input seekable, copying what cannot seek to a temporary file, and learns its
  // size. Returns true, or false with `error` set.
  bool makeSeekable(std::string* error);

  // The stream, at its start, for the text formats, which read straight through.
  [[nodiscard]] std::FILE* stream() const { return stream_; }

  // After makeSeekable(): the size in bytes.
  [[nodiscard]] std::uint64_t size() const { return size_; }

  // After makeSeekable(): reads up to `length` bytes at `offset` into `into`, fewer only at the
  // end of the file. Returns 0 or the errno of the failure.
  int readAt(std::uint64_t offset, char* into, std::size_t length, std::size_t& got) const;

 private:
  int open(const std::string& path);
  int makeSeekable();

  std::FILE* stream_ = nullptr;
  bool owned_ = false;  // opened here, so closed here
  std::uint64_t size_ = 0;
};

// The bytes from `begin` to `end` of a seekable input, a block at a time.
class ByteRange {
 public:
  ByteRange(const InputFile& input, std::uint64_t begin, std::uint64_t end)
      : input_(input), next_(begin), end_(end) {}

  // The next block, empty at the end of the range or after a failed read.
  std::string_view next();

  // errno of a failed read, or 0.
  [[nodiscard]] int error() const { return error_; }

 private:
  const InputFile& input_;
  std::uint64_t next_;
  std::uint64_t end_;
  int error_ = 0;
  std::array<char, CELLPACK_READ_BLOCK_SIZE> block_{};
};
