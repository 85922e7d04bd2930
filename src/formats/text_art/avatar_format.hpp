// Avatar (.avt): a bulletin board's screens as its terminal draws them, 80 columns wide (or
// SAUCE's width). Text is code page 437 with the terminal's controls and any ANSI sequences,
// as in ansi_format.hpp, except that a CR returns to the start of the row as on a terminal (so
// CR LF is one line end, and text after a lone CR overwrites the row). Avatar/0's commands are
//   ^V^A a      draw in attribute a (bit 7 blinks);
//   ^V^B        blink on;
//   ^V^C, ^V^D, ^V^E, ^V^F   the cursor up, down, left, right a cell, stopping at the edges;
//   ^V^G        clear to the end of the row, in the current attribute;
//   ^V^H r c    the cursor to row r, column c, counted from 1 (0 counts as 1);
//   ^Y c n      character c drawn n times (none for 0), whatever its code;
//   ^L          clear the screen, the cursor home, attribute 3;
// and of AVT/0+, the two that boards' files use:
//   ^V^L a r c  draw in attribute a, and blank r rows of c cells (as far as the right edge)
//               from the cursor down and right; the cursor stays;
//   ^V^Y n p... c   the n bytes of pattern p drawn c times, each whatever its code.
// Any other code after ^V (AVT/0+'s insert mode, scrolling, filling an area, deleting a
// character, or none at all) is refused, naming it and its offset. The arguments are bytes of
// any value, a Ctrl-Z too; a Ctrl-Z in the text ends the picture. Read only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture into `picture`, `columns` wide when the user says so, else as wide as its
// SAUCE record says, else 80 columns. A command that the end of the file cuts short, and a
// command that is not read, are refused. Returns true, or false with `error` set.
bool readAvatar(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
                std::string* error);
