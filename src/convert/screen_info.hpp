// What `cellconv --info` tells of a file: one "name: value" line each for its format, its
// encoding and what its reader says beyond (such as characters with no code page 437 form),
// its size (whole, for a picture too large to convert) and how its width was known, iCE
// colours, font, palette, the SAUCE record's words, and the lines and bytes of the DATA
// listing of the text screen that holds the picture, or else of a window of it. The words are in
// UTF-8, as the terminal shows the screen, and the lines end as text does on this system (LF, or
// CR LF on Windows), for people and scripts alike.
#pragma once

#include <string>

#include "convert/conversion_options.hpp"
#include "convert/format.hpp"
#include "formats/screen/screen.hpp"

std::string describeScreen(Format format, const Screen& screen, const ConversionOptions& options);
