// The DATA listing that cellpack writes and cellunpack reads: 252 lines numbered from 30000 in
// steps of 10, a remark and 125 DATA lines of eight hex bytes for each plane, CR LF line ends.
#pragma once

#include <cstddef>

#include "cell_image.hpp"

inline constexpr int kFirstLineNumber = 30000;
inline constexpr int kLineStep = 10;
inline constexpr int kBytesPerDataLine = 8;
inline constexpr int kDataLinesPerPlane = kCellCount / kBytesPerDataLine;
static_assert(kCellCount % kBytesPerDataLine == 0, "every DATA line is full");

// One line counter runs through both planes, each headed by its remark line.
inline constexpr int kFirstCharDataLine = kFirstLineNumber + kLineStep;
inline constexpr int kFirstAttrDataLine = kFirstCharDataLine + (kDataLinesPerPlane + 1) * kLineStep;

// A DATA line is "NNNNN data " and eight "HH" joined by commas, then CR LF; the remarks are
// "30000 ' chars" and "31260 ' attr", each with CR LF.
inline constexpr std::size_t kDataLineSize = 11 + 3 * kBytesPerDataLine - 1 + 2;
inline constexpr std::size_t kListingSize =
    static_cast<std::size_t>(2 * kDataLinesPerPlane) * kDataLineSize + 15 + 14;
