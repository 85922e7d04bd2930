// Cells as video memory, BIN and XBin hold them: a character byte, then an attribute byte, row
// after row.
#pragma once

#include <cstdint>
#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"

// The cell bytes of a screen, as a string to write.
std::string cellBytes(const Screen& screen);

// Appends `size` bytes from `from` to `bytes`, in place: appending from a container's iterators
// would make a copy of them first.
void appendBytes(const std::uint8_t* from, std::size_t size, std::string* bytes);

// Puts `cells` cells, two bytes each from `start` on, into a picture `width` cells wide; a
// picture too large to read whole is not read on. Returns true, or false with `error` set when
// the input cannot be read.
bool readCellBytes(const InputFile& input, std::uint64_t start, std::uint64_t cells,
                   std::uint64_t width, Picture* picture, std::string* error);
