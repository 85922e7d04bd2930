/*
 * Gives access to one input, a named file or standard input, as bytes that can be read at any
 * offset. After open(), makeSeekable() must succeed before readAt() and what is built on it,
 * readPart() and ByteRange, are used; readWhole() calls it when needed. A regular file is read
 * where it lies, counted from start_, while a pipe or terminal is read once into the pieces of
 * held_. peek() may come earlier: it seeks a regular file back, and keeps what it took from a
 * stream in taken_, which holdTheRest() puts in front of the rest.
 */
#include "io/input_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/input_file_platform.hpp"
#include "io/stream_io.hpp"

namespace {

constexpr const char* kTooMuchToHold = "holds more than 64 MiB; give the picture as a file";

}  // namespace

// Standard input is not owned, so it stays open.
InputFile::~InputFile() {
  if (owned_ && stream_ != nullptr) {
    static_cast<void>(std::fclose(stream_));  // read only: nothing is lost if this fails
  }
}

bool InputFile::open(const std::string& path, std::string* error) {
  if (path == "-") {
    stream_ = stdin;
    return true;
  }
  // Cleared so that an fopen() that fails without setting errno is reported as ENOENT and not as
  // some earlier error.
  errno = 0;
  stream_ = std::fopen(path.c_str(), "rb");
  if (stream_ == nullptr) {
    *error = std::strerror(errno != 0 ? errno : ENOENT);
    return false;
  }
  // Set before the folder check, so that the destructor also closes a stream that is refused
  // below.
  owned_ = true;
  FileKind kind = FileKind::kOther;
  std::uint64_t length = 0;
  // On POSIX, fopen() can open a folder for reading, and only a later read would fail. A failure
  // of describeFile() itself is passed over here; makeSeekable() and peek() report it.
  if (describeFile(descriptorOf(stream_), kind, length) == 0 && kind == FileKind::kFolder) {
    *error = std::strerror(EISDIR);
    return false;
  }
  return true;
}

bool InputFile::isEmpty() const {
  const int fd = descriptorOf(stream_);
  FileKind kind = FileKind::kOther;
  std::uint64_t length = 0;
  if (describeFile(fd, kind, length) != 0 || kind == FileKind::kFolder) {
    return false;  // reading tells what is wrong
  }
  if (kind == FileKind::kRegular) {
    std::uint64_t at = 0;
    // A position at or past the end counts as empty: a 100-byte file already read to offset 100
    // has nothing left.
    return positionOf(fd, at) == 0 && at >= length;
  }
  return endsBeforeAnyByte(fd);
}

bool InputFile::makeSeekable(std::string* error) {
  FileKind kind = FileKind::kOther;
  if (const int failure = describeFile(descriptorOf(stream_), kind, size_); failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  if (kind == FileKind::kRegular) {
    // Standard input may be a file that an earlier reader left part of the way through: what
    // is left of it is the input.
    if (const int failure = positionOf(descriptorOf(stream_), start_); failure != 0) {
      *error = readErrorText(failure);
      return false;
    }
    // The cap keeps the unsigned size from wrapping: 100 bytes with the position at 120 leave 0,
    // at 30 they leave 70.
    size_ -= std::min(start_, size_);
    seekable_ = true;
    knownSize_ = size_;
    return true;
  }
  inMemory_ = true;
  seekable_ = holdTheRest(error);
  if (seekable_) {
    knownSize_ = size_;
  }
  return seekable_;
}

// Fewer bytes than asked for is no error; `head` is then just shorter.
bool InputFile::peek(std::size_t length, std::string* head, std::string* error) {
  length = std::min(length, kHeldPieceSize);  // what a stream gives here is held in one piece
  head->assign(length, '\0');
  std::size_t got = 0;
  if (seekable_) {
    if (const int failure = readAt(0, head->data(), length, got); failure != 0) {
      *error = readErrorText(failure);
      return false;
    }
    head->resize(got);
    return true;
  }
  const int fd = descriptorOf(stream_);
  FileKind kind = FileKind::kOther;
  std::uint64_t fileSize = 0;
  if (const int failure = describeFile(fd, kind, fileSize); failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  std::uint64_t at = 0;
  const bool regular = kind == FileKind::kRegular && positionOf(fd, at) == 0;
  // A stream cannot be read twice, so a later call gets its answer from the first one's bytes,
  // even if it asks for more.
  if (!regular && !taken_.empty()) {
    *head = taken_.substr(0, length);
    return true;
  }
  int failure = 0;
  bool ended = false;
  while (got < length) {
    const std::size_t piece = readSome(fd, head->data() + got, length - got, failure);
    if (piece == 0) {
      ended = failure == 0;
      break;
    }
    got += piece;
    // A Ctrl-Z at or after index kLongestLookedAt ends the wait for more bytes; an earlier one
    // does not.
    if (!regular && got > kLongestLookedAt &&
        std::memchr(head->data() + kLongestLookedAt, kCtrlZ, got - kLongestLookedAt) != nullptr) {
      break;
    }
  }
  head->resize(got);
  if (regular) {
    // A regular file is read where it lies: back to where its input starts.
    if (failure == 0) {
      failure = seekTo(fd, at);
    }
    knownSize_ = fileSize - std::min(at, fileSize);
  } else {
    // Kept even when a read failed, since these bytes have already left the stream.
    taken_ = *head;
    takenAll_ = ended;
    if (ended) {
      knownSize_ = got;
    }
  }
  if (failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  return true;
}

bool InputFile::holdTheRest(std::string* error) {
  // Keeps the bound on a piece boundary, so that filling the last piece stops exactly at it.
  static_assert(kMostHeldInMemory % kHeldPieceSize == 0);
  const int fd = descriptorOf(stream_);
  size_ = 0;
  // What peek() took comes first, within the first piece.
  if (!taken_.empty()) {
    held_.push_back(std::make_unique_for_overwrite<HeldPiece>());
    std::memcpy(held_.back()->data(), taken_.data(), taken_.size());
    size_ = taken_.size();
    if (takenAll_) {
      return true;
    }
  }
  for (;;) {
    // Past the bound, one byte more is read only to learn that there is more.
    char beyond = 0;
    char* room = &beyond;
    std::size_t roomSize = 1;
    if (size_ < kMostHeldInMemory) {
      const auto filled = static_cast<std::size_t>(size_ % kHeldPieceSize);
      // Zero means that there is no piece yet or the last one is full, also when taken_ filled the
      // first exactly.
      if (filled == 0) {
        held_.push_back(std::make_unique_for_overwrite<HeldPiece>());
      }
      room = held_.back()->data() + filled;
      roomSize = kHeldPieceSize - filled;
    }
    int readError = 0;
    const std::size_t got = readSome(fd, room, roomSize, readError);
    if (got == 0) {
      if (readError != 0) {
        *error = readErrorText(readError);
        return false;
      }
      return true;
    }
    if (room == &beyond) {
      *error = kTooMuchToHold;
      return false;
    }
    size_ += got;
  }
}

// Returns 0 or an error number. Reaching the end is no error: `got` is then less than `length`, so
// callers must check it.
int InputFile::readAt(std::uint64_t offset, char* into, std::size_t length,
                      std::size_t& got) const {
  got = 0;
  if (inMemory_) {
    // A read may span pieces: 30 bytes from 10 before a boundary copy 10 from one piece, then 20
    // from the next.
    for (std::uint64_t at = offset; got < length && at < size_; at = offset + got) {
      const auto within = static_cast<std::size_t>(at % kHeldPieceSize);
      const std::size_t piece = std::min(
          {length - got, kHeldPieceSize - within, static_cast<std::size_t>(size_ - at)});
      std::memcpy(into + got, held_[static_cast<std::size_t>(at / kHeldPieceSize)]->data() + within,
                  piece);
      got += piece;
    }
    return 0;
  }
  const int fd = descriptorOf(stream_);
  if (const int error = seekTo(fd, start_ + offset); error != 0) {
    return error;
  }
  while (got < length) {
    int error = 0;
    const std::size_t piece = readSome(fd, into + got, length - got, error);
    if (piece == 0) {
      return error;
    }
    got += piece;
  }
  return 0;
}

bool InputFile::readWhole(std::uint64_t most, std::string_view tooMuch, std::string* bytes,
                          std::string* error) {
  if (!seekable_ && !makeSeekable(error)) {
    return false;
  }
  // Checked before the buffer is sized, so an input over the limit costs no allocation here.
  if (size_ > most) {
    *error = tooMuch;
    return false;
  }
  bytes->resize(static_cast<std::size_t>(size_));
  std::size_t got = 0;
  if (const int failure = readAt(0, bytes->data(), bytes->size(), got); failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  bytes->resize(got);  // a file that became shorter since its size was learnt
  return true;
}

bool readPart(const InputFile& input, std::uint64_t start, std::uint64_t end, std::uint8_t* into,
              std::size_t size, std::string_view cutShort, std::string* error) {
  // Testing the order first keeps end - start from wrapping. With start 100 and end 110, a size of
  // 16 is refused before any read.
  if (start > end || end - start < size) {
    *error = cutShort;
    return false;
  }
  std::size_t got = 0;
  if (const int failure = input.readAt(start, reinterpret_cast<char*>(into), size, got);
      failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  if (got != size) {
    *error = cutShort;
    return false;
  }
  return true;
}

// An empty view means the end or an error, which error_ tells apart. The view points into block_,
// so the next call overwrites it. Bytes read before an error are still handed out; the call after
// that returns empty.
std::string_view ByteRange::next() {
  if (next_ >= end_ || error_ != 0) {
    return {};
  }
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(end_ - next_, block_.size()));
  std::size_t got = 0;
  error_ = input_.readAt(next_, block_.data(), wanted, got);
  next_ += got;
  if (got < wanted && error_ == 0) {
    next_ = end_;  // the file has become shorter than it was
  }
  return {block_.data(), got};
}
