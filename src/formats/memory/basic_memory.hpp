// What the lines of a listing cost in a BASIC program's memory once merged, as GW-BASIC keeps
// them: each line 2 bytes of link, 2 of line number, its tokenized text and an end byte. The
// listings' lines hold one statement each: DATA and REM are one-byte tokens, ' costs 3 (it is
// kept as :REM'), and the rest of the line after the keyword is kept as typed; the blanks
// between the line number and the keyword are not kept.
#pragma once

#include <cstddef>
#include <string_view>

// The bytes that the lines of `listing` (CR LF or LF ends) take once merged.
std::size_t mergedSize(std::string_view listing);
