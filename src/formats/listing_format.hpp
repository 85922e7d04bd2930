// The DATA listing that cellpack writes and cellunpack reads: 252 lines numbered from 30000 in
// steps of 10, a remark and 125 DATA lines of eight hex bytes for each plane, CR LF line ends.
// The formats live here, and the listing's sizes are worked out from them, so that the two
// cannot disagree.
#pragma once

#include <cstddef>
#include <string_view>

#include "cell_image.hpp"

inline constexpr int kFirstLineNumber = 30000;
inline constexpr int kLineStep = 10;
inline constexpr int kBytesPerDataLine = 8;
inline constexpr int kDataLinesPerPlane = kCellCount / kBytesPerDataLine;
static_assert(kCellCount % kBytesPerDataLine == 0, "every DATA line is full");

// Each plane is headed by its remark line, and one line counter runs through both, so the
// lines lie at these distances from the first line number.
inline constexpr int kListingLineCount = 2 * (kDataLinesPerPlane + 1);
inline constexpr int kAttrRemarkOffset = (kDataLinesPerPlane + 1) * kLineStep;
inline constexpr int kLastLineOffset = (kListingLineCount - 1) * kLineStep;
// The largest line number a BASIC program may have.
inline constexpr int kLargestLineNumber = 65529;

inline constexpr int kFirstCharDataLine = kFirstLineNumber + kLineStep;
inline constexpr int kFirstAttrDataLine = kFirstLineNumber + kAttrRemarkOffset + kLineStep;

// The listing's formats. The line ends are CR LF on every platform, so they are written out
// rather than left to a text mode.
inline constexpr const char* kRemarkFormat = "%d ' %s\r\n";
inline constexpr const char* kCharsRemark = "chars";
inline constexpr const char* kAttrRemark = "attr";
inline constexpr const char* kDataLineFormat =
    "%d data %02X,%02X,%02X,%02X,%02X,%02X,%02X,%02X\r\n";

constexpr std::size_t decimalDigits(int number) {
  std::size_t digits = number < 0 ? 2 : 1;
  for (int rest = number / 10; rest != 0; rest /= 10) {
    ++digits;
  }
  return digits;
}

// The bytes that printf prints for `format`, which may hold %d (for `number`), %s (for `text`)
// and %0NX (N digits, N < 10, of a byte that needs no more).
constexpr std::size_t printedSize(std::string_view format, int number, std::string_view text) {
  std::size_t size = 0;
  for (std::size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') {
      ++size;
    } else if (format[at + 1] == 'd') {
      size += decimalDigits(number);
      ++at;
    } else if (format[at + 1] == 's') {
      size += text.size();
      ++at;
    } else {  // %0NX
      size += static_cast<std::size_t>(format[at + 2] - '0');
      at += 3;
    }
  }
  return size;
}

// The size of the listing whose first line has this number.
constexpr std::size_t listingSize(int firstLineNumber) {
  std::size_t size = 0;
  for (int line = 0; line < kListingLineCount; ++line) {
    const int number = firstLineNumber + line * kLineStep;
    if (line == 0) {
      size += printedSize(kRemarkFormat, number, kCharsRemark);
    } else if (line * kLineStep == kAttrRemarkOffset) {
      size += printedSize(kRemarkFormat, number, kAttrRemark);
    } else {
      size += printedSize(kDataLineFormat, number, "");
    }
  }
  return size;
}

inline constexpr std::size_t kListingSize = listingSize(kFirstLineNumber);
// Room for the listing however it is numbered: five-digit line numbers are the longest.
inline constexpr std::size_t kListingCapacity = listingSize(kLargestLineNumber - kLastLineOffset);
