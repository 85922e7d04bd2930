// The screen for a terminal: a line ended by LF for each row, its characters in UTF-8 as the
// VGA font draws them, coloured with 24-bit SGR sequences from the VGA palette, each line ended by
// a reset so that nothing of its colours spills over.
#pragma once

#include <string>

#include "formats/screen/screen.hpp"
#include "io/output_text.hpp"

bool writeTerm(const Screen& screen, OutputText* out, std::string* error);
