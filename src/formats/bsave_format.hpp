// BSAVE: a memory block as GW-BASIC saves it with BSAVE: 0xFD, segment, offset and length (two
// bytes each), the bytes, and a final Ctrl-Z. A text page saved from segment B800 holds the
// cells as video memory does, 40 columns wide unless the user says otherwise.
#pragma once

#include <string>

#include "formats/picture.hpp"
#include "io/input_file.hpp"

std::string readBsave(const InputFile& input, const ConversionOptions& options, Picture& picture);

// The screen as BASIC saves a 40-column text page: DEF SEG = &HB800: BSAVE "S", 0, 2000.
std::string writeBsave(const Screen& screen);
