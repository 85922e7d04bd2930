// The cell values of any PC text screen, as cellconv reads and writes them: what cellpack reads
// and cellunpack writes for 40 x 25, three values a cell (see cell_values.hpp), and as many for
// 80 x 25, 80 x 43 and 80 x 50.
#pragma once

#include <cstdio>
#include <string>

#include "formats/screen/screen.hpp"
#include "io/text_input.hpp"

// Reads the comma-separated values as cellpack does, into `screen`, whose size their count
// tells: 3000 values for 40 x 25, 6000 for 80 x 25, 10320 for 80 x 43, 12000 for 80 x 50. Any
// other count is refused with a message that says how many commas there were and how many each
// screen needs. Memory stays within the largest screen's values however long the input is.
// Returns true, or false with `error` set.
bool readValues(const TextSource& input, Screen* screen, std::string* error);

// The values of a text screen, as cellunpack writes them for 40 x 25: a line for every row of
// cells, a comma after every value but the last, CR LF line ends. Refuses any other size of
// screen. Returns true, or false with `error` set.
bool writeValues(const Screen& screen, std::string* bytes, std::string* error);
