// Reads the DATA listing of a text screen back out of a line-numbered BASIC program saved as
// text: the listing alone, or merged into the rest of a program.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "formats/cell_planes.hpp"
#include "formats/listing_layout.hpp"
#include "formats/screen.hpp"

// The text screen that a listing holds: its size, and its planes of one byte a cell.
struct ListedScreen {
  ScreenSize size;
  std::array<std::uint8_t, kLargestTextCells> charPlane{};
  std::array<std::uint8_t, kLargestTextCells> attrPlane{};

  [[nodiscard]] CellPlanes planes() const {
    return {size, {charPlane.data(), 1}, {attrPlane.data(), 1}};
  }
};

struct ListingReader {
  // Reads `input` to its end (or its first Ctrl-Z byte; carriage returns dropped) and fills
  // `screen` from the listing numbered from `firstLineNumber` (F). The listing's attribute
  // remark tells the screen's size: it stands at F + 1260 for 40 x 25, F + 2510 for 80 x 25,
  // F + 4310 for 80 x 43 and F + 5010 for 80 x 50, and the first of those lines that holds a
  // remark decides. The listing's lines are then those from F to its last line (F + 2510 for
  // 40 x 25, F + 10010 for 80 x 50), and lines outside them are ignored. Within them, F and
  // the attribute remark's line may only be remarks and no other line may stand, since BASIC
  // would READ its DATA; each DATA line must appear exactly once, as its number, optional
  // blanks, DATA in any letter case and eight comma-separated items of one or two hex digits
  // with optional blanks around them, then, after a colon, at most a remark. The first problem
  // in the order of the input is told; nothing is guessed. Returns true when the screen is
  // complete; else false, with `error` saying what is wrong (naming the BASIC line) or why the
  // input could not be read. Memory stays fixed whatever the input holds.
  static bool read(std::FILE* input, int firstLineNumber, ListedScreen* screen,
                   std::string* error);

  // The same for a program read whole, carriage returns dropped, as readProgramText gives it.
  static bool parse(std::string_view text, int firstLineNumber, ListedScreen* screen,
                    std::string* error);
};
