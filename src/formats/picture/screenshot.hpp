// A picture that is exactly a text screen as VGA text mode draws it (cellconv's PNG, or the
// art world's renderer's): a grid of cells 9 or 8 pixels wide (doubled across for 40 columns)
// and 16 pixels high (8 for 80 x 43 and 80 x 50), each cell's pixels in at most two of the 16
// VGA colours and laid out as one glyph's. Such a picture becomes the cells that draw it pixel
// for pixel; characters that draw alike (a space, NUL and 255; a full block on any
// background) are one, the first in code page 437's order, a space before all.
#pragma once

#include <string>

#include "formats/picture/picture_format.hpp"
#include "formats/picture/vga_glyphs.hpp"
#include "formats/screen/screen.hpp"

// The screen that draws `picture` exactly, into `screen`, and true; `how` says its cells'
// size ("9 x 16 pixels"). False when no grid of cells draws it. `tall` and `shortGlyphs` are the
// glyphs of the 16- and 8-row fonts; `shortGlyphs` may be null.
bool readExactScreen(const DecodedPicture& picture, const VgaGlyphs& tall, const VgaGlyphs* shortGlyphs,
                     Screen* screen, std::string* how);
