// BSAVE: a memory block as GW-BASIC saves it with BSAVE: 0xFD, segment, offset and length (two
// bytes each), the bytes, and a final Ctrl-Z. Only a text page is a screen: a block saved from
// segment B800 (colour) or B000 (monochrome), which holds the cells as video memory does, 40
// columns wide unless the user says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture into `picture`, `columns` wide when the user says so. Returns true, or
// false with `error` set.
bool readBsave(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
               std::string* error);

// The screen as BASIC saves a 40-column text page: DEF SEG = &HB800: BSAVE "S", 0, 2000.
bool writeBsave(const Screen& screen, std::string* bytes, std::string* error);
