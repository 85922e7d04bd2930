// Reads the DATA listing of a CellImage back out of a line-numbered BASIC program saved as
// text: the listing alone, or merged into the rest of a program.
#pragma once

#include <cstdio>
#include <string>

#include "cell_image.hpp"
#include "formats/listing_format.hpp"

struct ListingReader {
  // Reads `input` to its end (or its first Ctrl-Z byte; carriage returns dropped) and fills
  // the cleared `image` from the 250 DATA lines 30010-31250 (character plane, eight cells a
  // line) and 31270-32510 (attribute plane), or the same lines counted from another first
  // line number. Lines outside 30000-32510 are ignored; within it, 30000 and 31260 may only
  // be remarks and no other line may stand, since BASIC would READ its DATA. Each DATA line
  // must appear exactly once, as its number, optional blanks, DATA in any letter case and
  // eight comma-separated items of one or two hex digits with optional blanks around them,
  // then, after a colon, at most a remark. Stops at the first problem, which it describes;
  // nothing is guessed. Returns true when the image is complete; else false, with `error`
  // saying what is wrong (naming the BASIC line) or why the input could not be read.
  static bool read(std::FILE* input, int firstLineNumber, CellImage* image, std::string* error);
};
