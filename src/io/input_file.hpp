// An input file of any size, read a block at a time (or whole, up to a size the caller gives,
// for a format read all at once): a named file, or standard input for "-".
// Formats that keep their metadata at the end (a SAUCE record) need to read there first. A
// regular file is read where it lies, whatever its size; input that cannot seek (a pipe, a
// terminal, a device) is held in memory instead, up to kMostHeldInMemory bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/error_text.hpp"
#include "io/stream_io.hpp"
#include "io/text_input.hpp"

// The most that input which cannot seek may bring: 64 MiB.
inline constexpr std::size_t kMostHeldInMemory = std::size_t{64} << 20;

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Opens `path`, or takes standard input for "-". Returns true, or false with `*error` saying
  // why ("No such file or directory", "Is a directory").
  bool open(const std::string& path, std::string* error);

  // Before reading: true when the input holds no byte at all. A regular file tells by its size
  // past the read position; a pipe, terminal or socket is waited on until its first byte or its
  // end arrives, and none is taken. Anything else says false and is left to be read.
  [[nodiscard]] bool isEmpty() const;

  // Makes the input seekable, holding in memory what cannot seek, and learns its size. Returns
  // true, or false with `*error` saying why: a read error, or more than kMostHeldInMemory bytes.
  bool makeSeekable(std::string* error);

  // Before makeSeekable(): the stream, at its start, for the text formats, which read straight
  // through.
  [[nodiscard]] std::FILE* stream() const { return stream_; }

  // The first `length` bytes of the input into `head` (all of it, when it is shorter), looked
  // at without taking them away: the readers still read the input from its start. Input that
  // cannot seek is read that far and what was read is kept for them (text(), makeSeekable()).
  // As text ends at a Ctrl-Z, a stream is not read on past one that stands after its first
  // kLongestLookedAt bytes: a writer that sends a screen and a Ctrl-Z and waits for the
  // answer is not waited for. Returns true, or false with `*error` saying why.
  bool peek(std::size_t length, std::string* head, std::string* error);

  // After peek() or makeSeekable(): the input's size in bytes, where it is known (a regular
  // file, input held in memory, a stream that ended within what peek() read).
  [[nodiscard]] std::optional<std::uint64_t> knownSize() const { return knownSize_; }

  // Before makeSeekable(): the text from the input's start, for the text formats.
  [[nodiscard]] TextSource text() const { return {stream_, taken_, takenAll_}; }

  // The bytes at a file's start that tell what it holds are all within these (peek()).
  static constexpr std::size_t kLongestLookedAt = 256;

  // After makeSeekable(): the size in bytes, 0 for an empty input.
  [[nodiscard]] std::uint64_t size() const { return size_; }

  // After makeSeekable(): reads up to `length` bytes at `offset` into `into`, fewer only at the
  // end of the file. Returns 0 or the errno of the failure.
  int readAt(std::uint64_t offset, char* into, std::size_t length, std::size_t& got) const;

  // The whole input into `bytes`, for a format read all at once (a picture), when it holds
  // `most` bytes at the most: the input is made seekable first, where it is not yet, and what
  // peek() looked at is part of it. An input of more is refused before `bytes` takes any of
  // it: a regular file by its size alone; input that cannot seek once it is held, up to
  // kMostHeldInMemory (makeSeekable()). Returns true, or false with `*error` saying why:
  // `tooMuch` for an input of more than `most` bytes, or as makeSeekable() and a failed read
  // say.
  bool readWhole(std::uint64_t most, std::string_view tooMuch, std::string* bytes,
                 std::string* error);

 private:
  int open(const std::string& path);
  int makeSeekable();

  std::FILE* stream_ = nullptr;
  bool owned_ = false;  // opened here, so closed here
  std::uint64_t size_ = 0;
  std::uint64_t start_ = 0;  // where a regular file's input starts: its read position at first
  bool inMemory_ = false;  // read whole into held_, for it could not seek
  bool seekable_ = false;  // makeSeekable() has succeeded
  std::optional<std::uint64_t> knownSize_;
  // Bytes that peek() took from a stream that cannot seek, which the readers get first; and
  // whether the stream ended within them.
  std::string taken_;
  bool takenAll_ = false;
  // The input that could not seek, a MiB a piece (the last one filled in part): never moved
  // nor copied as it grows.
  static constexpr std::size_t kHeldPieceSize = std::size_t{1} << 20;
  using HeldPiece = std::array<char, kHeldPieceSize>;
  std::vector<std::unique_ptr<HeldPiece>> held_;

  // Reads the rest of the stream into held_. Returns true, or false with `*error` saying why.
  bool holdTheRest(std::string* error);
};

// Reads the `size` bytes at `start` of a seekable input into `into`. Returns true; or false with
// `error` set: to `cutShort` when they do not all lie before `end`, else to the read error.
bool readPart(const InputFile& input, std::uint64_t start, std::uint64_t end, std::uint8_t* into,
              std::size_t size, std::string_view cutShort, std::string* error);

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
