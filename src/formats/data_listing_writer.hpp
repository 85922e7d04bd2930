// Prints a CellImage as the DATA statements of a line-numbered BASIC program fragment.
#pragma once

#include "cell_image.hpp"
#include "io/fixed_text.hpp"
#include "formats/listing_format.hpp"

using ListingText = FixedText<kListingCapacity>;

struct DataListingWriter {
  // Writes 252 lines numbered from `firstLineNumber` in steps of 10 into `text`: a "chars"
  // remark and 125 DATA lines of the character plane, then an "attr" remark and 125 DATA lines
  // of the attribute plane, each line ended by CR LF.
  static void write(ListingText& text, const CellImage& image,
                    int firstLineNumber = kFirstLineNumber);
};
