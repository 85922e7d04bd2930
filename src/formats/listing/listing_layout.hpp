// The DATA listing of a text screen, as cellpack writes it, cellunpack reads it and cellconv
// reads and writes it: lines numbered from a first line (30000 unless chosen) in steps of 10, a
// remark and a DATA line of eight hex bytes for every eight cells of the character plane, then
// a remark and the DATA lines of the attribute plane, CR LF line ends. A 40 x 25 screen's
// listing is 252 lines, from 30000 to 32510; an 80 x 50 screen's is 1002, from 30000 to 40010.
// The formats live here, and the listing's line numbers and sizes are worked out from them for
// a plane of any size, so that the two cannot disagree.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "cell_image.hpp"
#include "formats/screen/cell_planes.hpp"
#include "formats/screen/screen.hpp"

inline constexpr int kFirstLineNumber = 30000;
inline constexpr int kLineStep = 10;
inline constexpr int kBytesPerDataLine = 8;
// The largest line number a BASIC program may have.
inline constexpr int kLargestLineNumber = 65529;

static_assert(std::all_of(kTextScreens.begin(), kTextScreens.end(),
                          [](ScreenSize size) { return cellsOf(size) % kBytesPerDataLine == 0; }),
              "every DATA line of a text screen is full");
static_assert(cellsOf(kTextScreens.front()) == kCellCount, "cellpack's screen is the smallest");

// The listing of planes of `cells` bytes each. Each plane is headed by its remark line, and one
// line counter runs through both, so its lines lie at these distances from the first line.
constexpr int dataLinesPerPlane(std::size_t cells) {
  return static_cast<int>(cells / kBytesPerDataLine);
}
constexpr int listingLineCount(std::size_t cells) { return 2 * (dataLinesPerPlane(cells) + 1); }
constexpr int attrRemarkOffset(std::size_t cells) {
  return (dataLinesPerPlane(cells) + 1) * kLineStep;
}
constexpr int lastLineOffset(std::size_t cells) { return (listingLineCount(cells) - 1) * kLineStep; }
// The number of the listing's last line, which must not pass kLargestLineNumber.
constexpr int lastLineNumber(int firstLineNumber, std::size_t cells) {
  return firstLineNumber + lastLineOffset(cells);
}

// True when `listing` (the hex "listing", the "packed listing") of a `size` screen from
// `firstLineNumber` to `lastLine` ends by kLargestLineNumber; else false, with `error` naming the
// listing, the screen and both line numbers.
bool checkLastLineNumber(std::string_view listing, ScreenSize size, int firstLineNumber,
                         long lastLine, std::string* error);

// The lines, counted from the first line F, that the listing of any text screen may take, hex or
// packed: until a reader knows the size, any of them may be the listing's.
inline constexpr int kMostListingLines = listingLineCount(kLargestTextCells);
inline constexpr int kListingSpan = lastLineOffset(kLargestTextCells);

// cellpack's 40 x 25 screen.
inline constexpr int kDataLinesPerPlane = dataLinesPerPlane(kCellCount);
inline constexpr int kListingLineCount = listingLineCount(kCellCount);
inline constexpr int kAttrRemarkOffset = attrRemarkOffset(kCellCount);
inline constexpr int kLastLineOffset = lastLineOffset(kCellCount);

// The listing's lines, each ended by CR LF on every platform (written out rather than left to
// a text mode):
//   30000 ' chars                        a remark: the number, kRemarkLead and the title
//   30010 data C9,CD,CD,CD,CD,CD,CD,CD   the number, kDataLead and eight bytes, each as two
//                                        upper-case hex digits, kDataSeparator between them
inline constexpr std::string_view kRemarkLead = " ' ";
inline constexpr const char* kCharsRemark = "chars";
inline constexpr const char* kAttrRemark = "attr";
inline constexpr std::string_view kDataLead = " data ";
inline constexpr char kDataSeparator = ',';
inline constexpr std::string_view kLineEnd = "\r\n";

// The characters of `number` in decimal, a minus sign included.
constexpr std::size_t decimalDigits(int number) {
  std::size_t digits = number < 0 ? 2 : 1;
  for (int rest = number / 10; rest != 0; rest /= 10) {
    ++digits;
  }
  return digits;
}

// The bytes of a remark line with this number and title, and of a DATA line with this number.
constexpr std::size_t remarkLineSize(int number, std::string_view title) {
  return decimalDigits(number) + kRemarkLead.size() + title.size() + kLineEnd.size();
}
constexpr std::size_t dataLineSize(int number) {
  constexpr auto kBytes = static_cast<std::size_t>(kBytesPerDataLine);
  return decimalDigits(number) + kDataLead.size() + 2 * kBytes + (kBytes - 1) + kLineEnd.size();
}

// Room for any line of a listing, whatever its number.
inline constexpr std::size_t kLongestListingLine =
    std::max(dataLineSize(std::numeric_limits<int>::min()),
             remarkLineSize(std::numeric_limits<int>::min(), kCharsRemark));

// The size of the listing of planes of `cells` bytes whose first line has this number.
constexpr std::size_t listingSize(int firstLineNumber, std::size_t cells = kCellCount) {
  std::size_t size = 0;
  for (int line = 0; line < listingLineCount(cells); ++line) {
    const int number = firstLineNumber + line * kLineStep;
    if (line == 0) {
      size += remarkLineSize(number, kCharsRemark);
    } else if (line * kLineStep == attrRemarkOffset(cells)) {
      size += remarkLineSize(number, kAttrRemark);
    } else {
      size += dataLineSize(number);
    }
  }
  return size;
}

inline constexpr std::size_t kListingSize = listingSize(kFirstLineNumber);
// Room for cellpack's listing however it is numbered: five-digit line numbers are the longest.
inline constexpr std::size_t kListingCapacity = listingSize(kLargestLineNumber - kLastLineOffset);
