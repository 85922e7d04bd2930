// BSAVE: a memory block as GW-BASIC saves it with BSAVE: 0xFD, segment, offset and length (two
// bytes each), the bytes, and a final Ctrl-Z. Only a text page is a screen: a block saved from
// offset 0 of segment B800 (colour) or B000 (monochrome), which holds the cells as video memory
// does. Its length tells which text screen it holds: 2000 bytes 40 x 25, 4000 80 x 25, 6880
// 80 x 43, 8000 80 x 50; a block of another length needs its size given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture into `picture`: the screen of the `size` the user gives (the first cells
// of a longer block), else the text screen of the block's length (`columns` wide when the user
// says so), else a picture `columns` wide. Returns true, or false with `error` set.
bool readBsave(const InputFile& input, std::optional<ScreenSize> size,
               std::optional<std::uint32_t> columns, Picture* picture, std::string* error);

// A text screen as BASIC saves its page: DEF SEG = &HB800: BSAVE "S", 0, 4000 (80 x 25).
bool writeBsave(const Screen& screen, std::string* bytes, std::string* error);
