// The screen as VGA text mode shows it, as a PNG picture: each cell a 9-pixel-wide glyph of the
// IBM VGA font, 16 pixels high (8 for the 43 and 50 rows of 80 x 43 and 80 x 50), doubled across
// for 40 columns (720 x 400 pixels for 40 x 25); in the screen's own palette, which changes the
// colours only, and its own font, which makes each cell 8 pixels wide and as high as its glyphs
// (png_size.hpp). libansilove draws it; where the build has no libansilove (Windows), PNG cannot
// be written.
#pragma once

#include <string>

#include "formats/screen/screen.hpp"

// The PNG file into `bytes`; or false, with `error` saying why it cannot be made.
bool writePng(const Screen& screen, std::string* bytes, std::string* error);
