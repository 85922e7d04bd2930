// PCBoard display files (.pcb): a bulletin board's screens, code page 437 text coloured by @X
// codes (see pcboard_terminal.hpp), 80 columns wide, ended by a Ctrl-Z or a SAUCE record; in
// code page 437 or UTF-8 (unicode_text.hpp). Read only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/picture.hpp"
#include "formats/text_art/unicode_text.hpp"
#include "io/input_file.hpp"

// Reads the picture into `picture`, `columns` wide when the user says so, else 80 columns or
// the width of a SAUCE record that files it as ASCII, ANSI or ANSiMation text. A picture with
// a bright background is marked iCE; its text in code page 437 or UTF-8, as `choices` and
// unicode_text.hpp say. Returns true, or false with `error` set.
bool readPcboard(const InputFile& input, std::optional<std::uint32_t> columns,
                 const EncodingChoices& choices, Picture* picture, std::string* error);
