// Output text built whole in fixed storage before any of it is written, so that a run that
// fails writes nothing, and so that it can be written out by a loop that waits for a slow
// reader instead of by a stream that would drop what it could not write.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "ascii.hpp"

template <std::size_t Capacity>
class FixedText {
 public:
  // Appends printf-formatted text; a format given no arguments is appended as it stands. The
  // callers' formats and capacities are sized so that all their text fits; should it not, the
  // text is cut and overflowed() says so.
  template <typename... Args>
  void appendf(const char* format, Args... args) {
    const std::size_t room = storage_.size() - size_;
    int wanted = 0;
    if constexpr (sizeof...(Args) == 0) {
      wanted = std::snprintf(storage_.data() + size_, room, "%s", format);
    } else {
      wanted = std::snprintf(storage_.data() + size_, room, format, args...);
    }
    if (wanted < 0 || static_cast<std::size_t>(wanted) >= room) {
      overflowed_ = true;
      size_ = Capacity;
      return;
    }
    size_ += static_cast<std::size_t>(wanted);
  }

  // Appends text as it stands, cut like appendf's.
  void append(std::string_view piece) {
    const std::size_t fits = std::min(piece.size(), Capacity - size_);
    piece.copy(storage_.data() + size_, fits);
    size_ += fits;
    overflowed_ = overflowed_ || fits < piece.size();
  }

  // Appends a number in decimal, as %d and %u print it, without the cost of a format string
  // for the thousands of numbers a listing holds.
  template <typename Integer>
  void appendDecimal(Integer number) {
    const auto [end, error] =
        std::to_chars(storage_.data() + size_, storage_.data() + Capacity, number);
    if (error != std::errc{}) {
      overflowed_ = true;
      size_ = Capacity;
      return;
    }
    size_ = static_cast<std::size_t>(end - storage_.data());
  }

  // Appends a byte as two upper-case hex digits, as %02X prints it.
  void appendHexByte(std::uint8_t byte) {
    const std::array<char, 2> digits{hexDigit(byte >> 4), hexDigit(byte & 0x0F)};
    append({digits.data(), digits.size()});
  }

  [[nodiscard]] std::string_view view() const { return {storage_.data(), size_}; }
  [[nodiscard]] bool overflowed() const { return overflowed_; }

 private:
  std::array<char, Capacity + 1> storage_{};  // and snprintf's terminating zero byte
  std::size_t size_ = 0;
  bool overflowed_ = false;
};
