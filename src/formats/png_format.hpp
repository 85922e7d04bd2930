// The screen as 40-column VGA text mode shows it, as a PNG picture of 720 x 400 pixels: each
// cell a 9-pixel-wide glyph of the IBM VGA font, 16 pixels high, doubled across. libansilove
// draws it; where the build has no libansilove (Windows), PNG cannot be written.
#pragma once

#include <string>

#include "formats/screen.hpp"

// The PNG file into `bytes`; or false, with `error` saying why it cannot be made.
bool writePng(const Screen& screen, std::string* bytes, std::string* error);
