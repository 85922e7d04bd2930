// ANSI art: code page 437 text drawn from the top-left cell, with the DOS console's control
// bytes (CR ignored, LF, TAB, Ctrl-Z to end), its wrap at the picture's width, and ESC [
// sequences that move the cursor, clear the picture and set the colours. Written so that a
// renderer that honours SAUCE, an editor and an 80-column terminal show the same screen, of any
// size: an 80-column picture goes row after row, wrapping as the console does, and any other
// width starts each row with a cursor position; colours use only the DOS-era SGR codes (bold
// for bright foregrounds, blink for bit 7); and SAUCE says the size, the text mode's font
// (IBM VGA, or IBM EGA43 and IBM VGA50 for 80 x 43 and 80 x 50) and iCE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"
#include "io/output_text.hpp"

// Reads the picture into `picture`, `columns` wide when the user says so, else as wide as its
// SAUCE record says, else 80 columns (a guess). Returns true, or false with `error` set.
bool readAnsi(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
              std::string* error);

// The ANSI text into `out`, handed on as it is made; or false, with `error` saying why the
// screen cannot be written as ANSI, before any of it is made.
bool writeAnsi(const Screen& screen, OutputText* out, std::string* error);
