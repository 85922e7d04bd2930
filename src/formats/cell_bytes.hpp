// Cells as video memory, BIN and XBin hold them: a character byte, then an attribute byte, row
// after row.
#pragma once

#include <cstdint>
#include <string>

#include "cell_image.hpp"
#include "formats/picture.hpp"
#include "io/input_file.hpp"

// The 2000 cell bytes of a 40 x 25 screen.
std::string cellBytes(const CellImage& cells);

// Puts `cells` cells, two bytes each from `start` on, into a picture `width` cells wide.
// Returns true, or false with `error` set when the input cannot be read.
bool readCellBytes(const InputFile& input, std::uint64_t start, std::uint64_t cells,
                   std::uint64_t width, Picture* picture, std::string* error);
