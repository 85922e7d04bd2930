// What libgd's messages say is wrong, as a line of a message of ours. Its readers start each
// with their own name and the words of the library they call, and some end it with a line
// break: "gd-png: fatal libpng error: IDAT: CRC error\n" says "IDAT: CRC error",
// "gd-jpeg: JPEG library reports unrecoverable error: Bogus marker length" says "Bogus marker
// length", with the library's own capitals.
#pragma once

#include <string>
#include <string_view>

// What `message` says is wrong, as one line after a colon: without libgd's and the library's
// words, its letters as they are, control characters and runs of blanks one blank; "" where
// nothing else is left.
std::string gdMessageLine(std::string_view message);
