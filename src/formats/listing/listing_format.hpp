// The DATA listing of any PC text screen, as cellconv reads and writes it: the listing that
// cellpack writes and cellunpack reads for 40 x 25, and the same layout for 80 x 25, 80 x 43
// and 80 x 50 (see listing_layout.hpp).
#pragma once

#include <cstdio>
#include <string>

#include "formats/listing/listing_layout.hpp"
#include "formats/screen/screen.hpp"
#include "io/text_input.hpp"

// Reads the listing numbered from `firstLineNumber` out of a program saved as text into
// `screen`, whose size the listing tells: the packed listing when its first line is a packed
// remark (packed_listing.hpp), else the hex listing as ListingReader reads it. Returns true, or
// false with `error` set.
bool readListing(const TextSource& input, int firstLineNumber, Screen* screen, std::string* error);

// The listing of a text screen numbered from `firstLineNumber`, as cellpack writes it for
// 40 x 25. Refuses any other size of screen, and a first line from which the listing would end
// past BASIC's largest line number. Returns true, or false with `error` set.
bool writeListing(const Screen& screen, int firstLineNumber, std::string* bytes,
                  std::string* error);
