// The screen that PCBoard's display files are drawn on: code page 437 text on a picture of a
// given width, coloured by @X codes, with no escape sequences. As the art world's renderer
// draws it:
// - "@X" and two digits set the background and the foreground, all 16 of each. A digit is
//   0-9 or A-F; any byte below 'G' that is neither counts as 0 (a space, a '-'), and a byte
//   from 'G' on (a lowercase letter too) is no picture at all: the file is refused.
// - "@CLS@" clears the picture and takes the cursor home; the colours stay.
// - Any other '@' is dropped, and what follows it is read as if it had not been there, so
//   "@USER@" shows "USER" and "@X1" cut short by the end shows "X1".
// - LF starts the next row, CR is ignored, TAB moves 8 columns on; every other byte is drawn.
// - A row wraps when the cursor reaches the width exactly. A TAB can carry the cursor past
//   it, and what follows is then off the picture until the next LF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/screen/picture.hpp"

class PcboardTerminal {
 public:
  PcboardTerminal(Picture& picture, std::uint64_t width) : picture_(picture), width_(width) {}

  // A byte of the file's text, which may begin or finish an @ code.
  void feed(std::uint8_t byte);

  // Draws `character` at the cursor in the current colours, whatever its code, and moves the
  // cursor on. An @ code begun and not finished is read as cut short first.
  void draw(std::uint8_t character);

  // The text has ended: an @ code begun and not finished is read as cut short.
  void finish();

  // The cursor, counted from 0.
  [[nodiscard]] std::uint64_t column() const { return column_; }
  [[nodiscard]] std::uint64_t row() const { return row_; }

  // Why the picture cannot be drawn (an @X digit that is none), or "" while it can. Bytes fed
  // after that are ignored.
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  // The longest code, "@CLS@".
  static constexpr std::size_t kLongestCode = 5;

  // A byte of text, outside any code.
  void text(std::uint8_t byte);

  // The code held so far has turned out to be none: its '@' is dropped and the rest read
  // again.
  void dropAt();

  // What the held bytes are: a whole code (done), the start of one (wait for more) or none.
  enum class Code : std::uint8_t { kNone, kPartial, kColours, kClear };
  [[nodiscard]] Code held() const;

  void colours();
  void newLine();

  Picture& picture_;
  std::uint64_t width_;
  std::uint64_t column_ = 0;
  std::uint64_t row_ = 0;
  std::uint8_t attribute_ = 0x07;
  // The bytes of an @ code begun, '@' first.
  std::array<std::uint8_t, kLongestCode> code_{};
  std::size_t codeLength_ = 0;
  std::string error_;
};
