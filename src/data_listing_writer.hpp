// Prints a CellImage as the DATA statements of a line-numbered BASIC program fragment.
#pragma once

#include <cstdio>

#include "cell_image.hpp"

inline constexpr int kFirstLineNumber = 30000;
inline constexpr int kLineStep = 10;
inline constexpr int kBytesPerDataLine = 8;

struct DataListingWriter {
  // Writes 252 lines numbered 30000 to 32510: a "chars" remark and 125 DATA lines of the
  // character plane, then an "attr" remark and 125 DATA lines of the attribute plane, each
  // line ended by CR LF. Stops at the first failed write and returns false, with errno
  // telling why; the caller still flushes the stream.
  [[nodiscard]] static bool write(std::FILE* output, const CellImage& image);
};
