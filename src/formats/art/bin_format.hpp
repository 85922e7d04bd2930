// BIN: the cells row by row, a character byte and an attribute byte each, with no header; the
// width comes from the user, or from a SAUCE record (BinaryText, FileType = width / 2), or is
// guessed: 40 for a 2000-byte file and 80 for any other. Written as large as the screen is,
// with SAUCE, so that editors open it as wide as it is: an even number of columns, 510 at most.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture into `picture`, `columns` wide when the user says so. Returns true, or
// false with `error` set.
bool readBin(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
             std::string* error);

bool writeBin(const Screen& screen, std::string* bytes, std::string* error);
