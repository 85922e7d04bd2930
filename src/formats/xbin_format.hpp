// XBin: an 11-byte header ("XBIN", Ctrl-Z, width, height, font height, flags), then a palette
// and a font if the flags say so, then the cells, raw or in compressed runs. Written as a
// 40 x 25 picture without palette or font, uncompressed.
#pragma once

#include <string>

#include "formats/picture.hpp"
#include "io/input_file.hpp"

std::string readXbin(const InputFile& input, Picture& picture);

std::string writeXbin(const Screen& screen);
