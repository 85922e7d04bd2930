// A BASIC program saved as text, read straight through in fixed memory whatever its size, and
// split into its numbered lines for the readers of the listings it may hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ascii.hpp"
#include "io/fixed_text.hpp"
#include "io/text_input.hpp"

// True when `text` starts a remark: an apostrophe, or REM in any letter case (as BASIC takes
// its keywords).
inline bool startsWithRemark(std::string_view text) {
  return text.substr(0, 1) == "'" || (text.size() >= 3 && toUpper(text[0]) == 'R' &&
                                      toUpper(text[1]) == 'E' && toUpper(text[2]) == 'M');
}

// True when `start`, the first bytes of a program, are those of one saved as text; else false,
// with `error` saying how it was saved (tokenized, protected) and what to do.
bool savedAsText(std::string_view start, std::string* error);

// Reads `input` to its end (or its first Ctrl-Z byte, carriage returns dropped), handing each
// piece of its text to `take` as it comes. Returns true, or false with `error` saying why: a
// read error, UTF-16 text, a program not saved as text, or no text at all.
bool readProgramText(const TextSource& input, const std::function<void(std::string_view)>& take,
                     std::string* error);

// The most characters a line of a BASIC program holds: all of them from the line's first, the
// blanks before its number and the number included, to its end (CR and LF not counted). BASIC
// refuses a longer line ("Line buffer overflow"), and MERGE stops there.
inline constexpr std::size_t kMostLineCharacters = 255;

// What is wrong with a line of `characters` characters, more than kMostLineCharacters.
FixedText<64> overlongLine(std::size_t characters);

// Splits a program's text, as it streams past, into its numbered lines: those that start, after
// blanks, with decimal digits. Of the lines numbered from `first` to `last`, it hands `handler`
// the number and whether a line of that number came before (BASIC would keep only the last
// copy), as handler.startLine(number, twice), then every byte after the digits up to the line
// feed that ends the line as handler.lineByte(byte), and at that line feed, or at finish() for a
// last line without one, the characters of the whole line, as handler.endLine(characters).
// Other lines are skipped.
template <typename Handler>
class NumberedLines {
 public:
  NumberedLines(int first, int last)
      : first_(first), seen_(static_cast<std::size_t>(last - first + 1)) {}

  void feed(char byte, Handler& handler) {
    if (byte != '\n') {
      ++characters_;
    }
    step(byte, handler);
    if (byte == '\n') {
      characters_ = 0;
    }
  }

  void feed(std::string_view piece, Handler& handler) {
    // The splitter changes with every byte, so this is a loop, not an algorithm.
    for (const char byte : piece) {
      // cppcheck-suppress useStlAlgorithm
      feed(byte, handler);
    }
  }

  // The text has ended: ends its last line.
  void finish(Handler& handler) {
    if (state_ != State::kLineStart) {
      feed('\n', handler);
    }
  }

  // Whether a line of this number, from `first` to `last`, has been seen.
  [[nodiscard]] bool seen(int number) const {
    return seen_[static_cast<std::size_t>(number - first_)];
  }

 private:
  enum class State : std::uint8_t {
    kLineStart,  // blanks before a line number
    kNumber,
    kSkipped,  // a line without a number, or outside the range, skipped to its end
    kHanded,   // a line in the range, after its number
  };
  // Larger than any line number; digits beyond it no longer change which line it is.
  static constexpr int kNumberCap = 1000000;

  // A byte of the line, counted in characters_ already.
  void step(char byte, Handler& handler) {
    switch (state_) {
      case State::kLineStart:
        if (isDigit(byte)) {
          number_ = byte - '0';
          state_ = State::kNumber;
        } else if (!isBlank(byte) && byte != '\n') {
          state_ = State::kSkipped;
        }
        return;
      case State::kNumber:
        if (isDigit(byte)) {
          number_ = number_ < kNumberCap ? number_ * 10 + (byte - '0') : kNumberCap;
          return;
        }
        startLine(handler);
        step(byte, handler);
        return;
      case State::kSkipped:
        if (byte == '\n') {
          state_ = State::kLineStart;
        }
        return;
      case State::kHanded:
        if (byte == '\n') {
          handler.endLine(characters_);
          state_ = State::kLineStart;
        } else {
          handler.lineByte(byte);
        }
        return;
    }
  }

  void startLine(Handler& handler) {
    const int offset = number_ - first_;
    if (offset < 0 || static_cast<std::size_t>(offset) >= seen_.size()) {
      state_ = State::kSkipped;
      return;
    }
    const bool twice = seen_[static_cast<std::size_t>(offset)];
    seen_[static_cast<std::size_t>(offset)] = true;
    state_ = State::kHanded;
    handler.startLine(number_, twice);
  }

  int first_;
  std::vector<bool> seen_;
  State state_ = State::kLineStart;
  int number_ = 0;
  std::size_t characters_ = 0;  // of the line so far, its line feed not counted
};

// Reads the lines of `input` numbered from `first` to `last` into `handler`, as NumberedLines
// splits them, and ends them. Returns true, or false with `error` set as readProgramText sets it.
template <typename Handler>
bool readNumberedLines(const TextSource& input, int first, int last, Handler& handler,
                       std::string* error) {
  NumberedLines<Handler> lines(first, last);
  const bool read = readProgramText(
      input, [&lines, &handler](std::string_view piece) { lines.feed(piece, handler); }, error);
  lines.finish(handler);
  return read;
}
