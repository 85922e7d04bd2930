// ArtWorx (.adf): a version byte (1), a palette of 64 colours (red, green and blue, 6 bits
// each), an 8 x 16 font of 256 characters, then the cells, 80 a row, as video memory holds them,
// and perhaps a SAUCE record. The text screen's 16 colours are palette entries 0-5, 20, 7 and
// 56-63, as on the EGA and VGA; bit 7 of an attribute is a bright background (iCE colours).
#pragma once

#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture, its palette and font into `picture`. Returns true, or false with `error`
// set.
bool readAdf(const InputFile& input, Picture* picture, std::string* error);
