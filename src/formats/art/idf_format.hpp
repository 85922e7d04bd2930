// iCE Draw (.idf), versions 1.3 and 1.4: a 12-byte header (4, "1.4" or "1.3", then the corners
// x1, y1, x2, y2 of the drawing, 16 bits each), the cells, then an 8 x 16 font of 256
// characters and a palette of 16 colours (red, green and blue, 6 bits each) at the end, and
// perhaps a SAUCE record after them. The picture is x2 + 1 cells wide. A cell is a character
// and an attribute byte, except that the 16-bit word 1 (bytes 01 00) starts a run: a 16-bit
// count, then the character and attribute that it repeats. Bit 7 of an attribute is always a
// bright background (iCE colours).
//
// Editors save their whole buffer (80 x 200 cells) whatever the corners say, the rows below
// the drawing blank, and never fewer cells than the corners claim: a file that holds fewer is
// refused as cut short, for its font and palette, found from the end, cannot be where they
// should be either. The picture ends at its last row that is not blank, a blank cell being one
// drawn in its background colour alone where that is colour 0 (an attribute of 0-15, and a
// glyph of no pixel in the file's font, as a space or NUL has).
#pragma once

#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"

// Reads the picture, its font and palette into `picture`. Returns true, or false with `error`
// set.
bool readIdf(const InputFile& input, Picture* picture, std::string* error);
