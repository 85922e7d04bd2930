// ANSI art: code page 437 text drawn from the top-left cell, with the DOS console's control
// bytes (CR ignored, LF, TAB, Ctrl-Z to end), its wrap at the picture's width, and ESC [
// sequences that move the cursor, clear the picture and set the colours. Written so that a
// renderer that honours SAUCE, an editor and an 80-column terminal show the same 40 x 25
// screen: each row starts with a cursor position, colours use only the DOS-era SGR codes
// (bold for bright foregrounds, blink for bit 7), and SAUCE says 40 x 25, the font and iCE.
#pragma once

#include <string>

#include "formats/picture.hpp"
#include "io/input_file.hpp"

std::string readAnsi(const InputFile& input, const ConversionOptions& options, Picture& picture);

// The ANSI text, or, in `problem`, why the screen cannot be written as ANSI.
std::string writeAnsi(const Screen& screen, std::string& problem);
