// TundraDraw: a 9-byte header (24, "TUNDRA24"), then a stream of commands and characters, and
// perhaps a SAUCE record. Byte 1 moves the cursor (a 4-byte big-endian row, then column, from
// 0); byte 2 sets the foreground and byte 4 the background, each followed by a character to
// draw and a colour (an unused byte, then red, green and blue); byte 6 sets both: a character,
// the foreground's 4 bytes, the background's 4. Any other byte is a character drawn at the
// cursor, which moves right and wraps at the width. Read-only.
//
// The width is the user's, else SAUCE's (TInfo1 of a character record), else 80 (a guess).
// Each 24-bit colour becomes the nearest of the 16 text-mode colours, for backgrounds too: a
// bright background makes the picture iCE. Characters drawn before any colour are light grey
// on black. When any colour was not exactly one of the 16, the picture carries a note saying
// how many distinct colours the file used and how many of them were approximated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture into `picture`, `columns` wide when the user says so. Returns true, or
// false with `error` set.
bool readTnd(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
             std::string* error);
