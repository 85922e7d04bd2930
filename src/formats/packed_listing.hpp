// The packed listing of a text screen, as cellconv writes and reads it: lines numbered from a
// first line F in steps of 10, CR LF line ends, each at most 255 characters of printable ASCII:
//   F    REM packed screen 40 x 25
//   F+10 DATA "K<..."
//   ...
// The remark tells a reader what follows; each DATA line holds one quoted string of the packed
// coding (packed_coding.hpp), the first beginning with the screen's size. RESTORE F before
// READing it, as examples/drawpacked.bas does.
#pragma once

#include <string>
#include <string_view>

#include "formats/screen.hpp"

// What the first line's remark says before the size.
inline constexpr std::string_view kPackedRemark = "packed screen";

// The packed listing of a text screen numbered from `firstLineNumber`. Refuses any other size
// of screen, and a first line from which the listing would end past BASIC's largest line
// number. Returns true, or false with `error` set.
bool writePackedListing(const Screen& screen, int firstLineNumber, std::string* bytes,
                        std::string* error);

// True when the line numbered `firstLineNumber` of a program saved as text (carriage returns
// already dropped) is a packed listing's remark: REM or ', then "packed screen".
bool isPackedListing(std::string_view program, int firstLineNumber);

// Reads the packed listing numbered from `firstLineNumber` out of a program saved as text
// (carriage returns already dropped) into `screen`. Lines before the first and after the
// listing's last are the program's own; any other line between them is refused, as BASIC would
// READ its DATA. Returns true, or false with `error` naming the line that is wrong.
bool readPackedListing(std::string_view program, int firstLineNumber, Screen* screen,
                       std::string* error);
