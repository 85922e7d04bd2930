// A picture of any size as a reader walks through it, of which only the 40 x 25 window is
// kept, so memory stays fixed whatever the picture's size. Without a chosen window it is the
// top-left one, and a picture with anything visible outside it is refused rather than cut.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen.hpp"

// A cell of a picture, counted from 0 across and down.
struct CellPosition {
  std::uint64_t column = 0;
  std::uint64_t row = 0;
};

class Picture {
 public:
  // `window`: the top-left cell of the window the user chose, if any. `iceColors`: bit 7 is a
  // bright background whatever the input says.
  Picture(std::optional<CellPosition> window, bool iceColors);

  // Sets cell (column, row), counted from 0, to a character and an attribute.
  void put(std::uint64_t column, std::uint64_t row, std::uint8_t character, std::uint8_t attribute);

  // The picture is at least this large, whether or not its cells were put.
  void extendTo(std::uint64_t columns, std::uint64_t rows);

  // Everything put so far is wiped out, as an ANSI clear-screen does.
  void clear();

  // The input says that bit 7 is a bright background (a SAUCE or XBin flag).
  void markIceColors() { iceColors_ = true; }
  [[nodiscard]] bool iceColors() const { return iceColors_; }

  // The input does not say how wide the picture is, and the reader guessed it (`columns`):
  // a refusal about the picture's size then says so and points at --columns.
  void markWidthGuessed(std::uint64_t columns);

  // Fills `screen` with the window and returns true; or, when what lies outside it would be
  // lost without --at having been given, or the chosen window lies wholly outside the
  // picture, sets `error` to a message that gives the picture's size and what to do.
  bool finish(Screen* screen, std::string* error) const;

 private:
  [[nodiscard]] std::string sizeText() const;

  bool windowChosen_;
  std::uint64_t left_;
  std::uint64_t top_;
  bool iceColors_;
  Screen screen_;
  std::uint64_t columns_ = 0;
  std::uint64_t rows_ = 0;
  std::uint64_t guessedWidth_ = 0;  // 0: the width is known
  // Outside the top-left window: something visible in any case, and a blank character on
  // background 0 with bit 7 set, which shows only with iCE colours (a bright background).
  bool visibleOutside_ = false;
  bool brightBlankOutside_ = false;
};
