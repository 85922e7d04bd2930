// XBin: an 11-byte header ("XBIN", Ctrl-Z, width, height, font height, flags), then a palette
// and a font if the flags say so, then the cells, raw or in compressed runs. Written as a
// 40 x 25 picture without palette or font, uncompressed.
#pragma once

#include <string>

#include "formats/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture into `picture`. Returns true, or false with `error` set.
bool readXbin(const InputFile& input, Picture* picture, std::string* error);

bool writeXbin(const Screen& screen, std::string* bytes, std::string* error);
