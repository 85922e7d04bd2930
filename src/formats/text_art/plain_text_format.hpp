// Plain text (.asc, .nfo, .diz, .txt): code page 437 or UTF-8 text (unicode_text.hpp), light
// grey on black, 80 columns wide, read as the art world's viewers draw it: through the ANSI
// terminal, so that the escape sequences some files hold still colour them, but with TAB
// moving 8 columns on, as those viewers have it. A file ID (.diz) is as wide as its widest line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/picture.hpp"
#include "formats/text_art/unicode_text.hpp"
#include "io/input_file.hpp"

// Reads the text into `picture`, wrapping at `columns` when the user says so, else at SAUCE's
// width, else at 80 columns. With `asWideAsItsText`, the picture keeps only the columns the
// text reaches, its lines wrapped where they were. Returns true, or false with `error` set.
bool readPlainText(const InputFile& input, std::optional<std::uint32_t> columns,
                   bool asWideAsItsText, const EncodingChoices& choices, Picture* picture,
                   std::string* error);
