// What `cellconv --info` tells of a file: one "name: value" line each for its format, its size
// and how its width was known, iCE colours, font, palette, the SAUCE record's words, and, for a
// picture that a text screen holds, the lines and bytes of its DATA listing. The words are in
// UTF-8, as the terminal shows the screen, and the lines end as text does on this system (LF, or
// CR LF on Windows), for people and scripts alike.
#pragma once

#include <string>

#include "convert/conversion_options.hpp"
#include "convert/format.hpp"
#include "formats/screen/screen.hpp"

std::string describeScreen(Format format, const Screen& screen, const ConversionOptions& options);
