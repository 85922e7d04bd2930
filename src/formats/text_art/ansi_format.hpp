// ANSI art: code page 437 text (or UTF-8, read as unicode_text.hpp says) drawn from the
// top-left cell, with the DOS console's control bytes (CR ignored, LF, TAB, Ctrl-Z to end), its
// wrap at the picture's width, and ESC [ sequences that move the cursor, clear the picture and
// set the colours. Written in code page 437 so that a renderer that honours SAUCE, an editor
// and an 80-column terminal show the same screen, of any size: an 80-column picture goes row
// after row, wrapping as the console does, and any other width starts each row with a cursor
// position; colours use only the DOS-era SGR codes (bold for bright foregrounds, blink for
// bit 7); and SAUCE says the size, the text mode's font (IBM VGA, or IBM EGA43 and IBM VGA50
// for 80 x 43 and 80 x 50) and iCE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/picture.hpp"
#include "formats/text_art/unicode_text.hpp"
#include "io/input_file.hpp"
#include "io/output_text.hpp"

// Reads the picture into `picture`, `columns` wide when the user says so, else as wide as its
// SAUCE record says, else 80 columns (a guess); its text in code page 437 or UTF-8
// (unicode_text.hpp). Returns true, or false with `error` set.
bool readAnsi(const InputFile& input, std::optional<std::uint32_t> columns,
              const EncodingChoices& choices, Picture* picture, std::string* error);

// What ANSI and plain text share, for the plain-text reader.
// Where a text-art file's text ends and how wide it is drawn.
struct TextArtLayout {
  std::uint64_t textEnd = 0;  // where a SAUCE record starts, or the file's end
  std::uint64_t width = 0;
};
// Reads the SAUCE record into `picture` (its words, and iCE colours), and the width: `columns`
// when the user gives it, else SAUCE's, else 80 (marked as a guess when `usualIsAGuess`).
// Returns true, or false with `error` set.
bool layTextArt(const InputFile& input, std::optional<std::uint32_t> columns,
                bool usualIsAGuess, Picture* picture, TextArtLayout* layout, std::string* error);
// Draws the text into `picture`, whose width is already set, on an ANSI terminal `width`
// columns wide, TAB moving 8 columns on when `tabEightOn`. Returns true, or false with `error`
// set.
bool drawAnsiText(const InputFile& input, const TextArtLayout& layout, bool tabEightOn,
                  const EncodingChoices& choices, Picture* picture, std::string* error);

// The ANSI text into `out`, handed on as it is made; or false, with `error` saying why the
// screen cannot be written as ANSI, before any of it is made.
bool writeAnsi(const Screen& screen, OutputText* out, std::string* error);
