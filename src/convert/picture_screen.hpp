// A picture (PNG, JPEG, GIF, BMP) made a text screen: read as the exact cells of a screenshot
// of one where it is that (and its characters are among those --glyphs offers), else fitted to the screen's pixel box and given the closest cells
// (closest_screen.hpp). The screen is --size, else 80 x 25 for the outputs that hold only text
// screens, else 80 columns and as many rows as keep the picture's shape. What was done is said
// in the screen's notes: the screen and the picture's place in it, a GIF's other frames left
// out, transparent parts laid over black.
#pragma once

#include <string>

#include "convert/conversion_options.hpp"
#include "formats/screen/screen.hpp"
#include "io/input_file.hpp"

// Reads the picture in `input` into `screen`. Returns true, or false with `error` saying what is
// wrong, in one line.
bool readPictureScreen(InputFile& input, const ConversionOptions& options, Screen* screen,
                       std::string* error);
