// XBin: an 11-byte header ("XBIN", Ctrl-Z, width, height, font height, flags), then a palette
// and a font if the flags say so, then the cells, raw or in compressed runs, and perhaps a SAUCE
// record. Read at any size up to 65535 x 65535; written as large as the screen is, with its
// palette and font when it has them, its cells uncompressed, and SAUCE when it has words.
#pragma once

#include <cstddef>
#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture into `picture`. Returns true, or false with `error` set.
bool readXbin(const InputFile& input, Picture* picture, std::string* error);

bool writeXbin(const Screen& screen, std::string* bytes, std::string* error);

// Where the cells start in the XBin file of `screen`: after its header, palette and font.
std::size_t xbinCellsStart(const Screen& screen);
