// BIN: the cells row by row, a character byte and an attribute byte each, with no header; the
// width comes from a SAUCE record (BinaryText, FileType = width / 2), or from the user, or is
// 40 for a 2000-byte file and 80 for any other. Written as a 40 x 25 picture with SAUCE, so
// that editors open it 40 columns wide.
#pragma once

#include <string>

#include "formats/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture into `picture`; returns "" or what is wrong.
std::string readBin(const InputFile& input, const ConversionOptions& options, Picture& picture);

std::string writeBin(const Screen& screen);

// Puts `cells` cells, a character byte and an attribute byte each from `start` on, into a
// picture `width` cells wide. Returns "" or what went wrong.
std::string readCellBytes(const InputFile& input, std::uint64_t start, std::uint64_t cells,
                          std::uint64_t width, Picture& picture);

// The 2000 cell bytes of a screen, as BIN and video memory hold them.
std::string cellBytes(const CellImage& cells);
