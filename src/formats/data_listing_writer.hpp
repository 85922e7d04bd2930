// Prints a screen as the DATA statements of a line-numbered BASIC program fragment.
#pragma once

#include <cstddef>
#include <string_view>

#include "cell_image.hpp"
#include "formats/cell_planes.hpp"
#include "formats/listing_layout.hpp"
#include "io/fixed_text.hpp"

using ListingText = FixedText<kListingCapacity>;

struct DataListingWriter {
  // Writes 252 lines numbered from `firstLineNumber` in steps of 10 into `text`: a "chars"
  // remark and 125 DATA lines of the character plane, then an "attr" remark and 125 DATA lines
  // of the attribute plane, each line ended by CR LF.
  static void write(ListingText& text, const CellImage& image,
                    int firstLineNumber = kFirstLineNumber) {
    write(text, cellPlanes(image), firstLineNumber);
  }

  // The same for a screen of any size whose cells make full DATA lines (every text screen's
  // do): listingLineCount() lines, listingSize() bytes. `Text` takes the text a line at a time
  // through append(std::string_view).
  template <typename Text>
  static void write(Text& text, const CellPlanes& planes, int firstLineNumber);

 private:
  // Writes one plane under its remark line, advancing `lineNumber` past every line written.
  template <typename Text>
  static void writeSection(Text& text, const char* title, PlaneBytes plane, std::size_t cells,
                           int& lineNumber);
};

template <typename Text>
void DataListingWriter::write(Text& text, const CellPlanes& planes, int firstLineNumber) {
  int lineNumber = firstLineNumber;
  writeSection(text, kCharsRemark, planes.characters, planes.cells(), lineNumber);
  writeSection(text, kAttrRemark, planes.attributes, planes.cells(), lineNumber);
}

template <typename Text>
void DataListingWriter::writeSection(Text& text, const char* title, PlaneBytes plane,
                                     std::size_t cells, int& lineNumber) {
  static_assert(kBytesPerDataLine == 8, "kDataLineFormat holds eight byte conversions");
  FixedText<kLongestListingLine> remark;
  remark.appendf(kRemarkFormat, lineNumber, title);
  text.append(remark.view());
  lineNumber += kLineStep;
  for (std::size_t first = 0; first + kBytesPerDataLine <= cells; first += kBytesPerDataLine) {
    FixedText<kLongestListingLine> line;
    line.appendf(kDataLineFormat, lineNumber, plane[first], plane[first + 1], plane[first + 2],
                 plane[first + 3], plane[first + 4], plane[first + 5], plane[first + 6],
                 plane[first + 7]);
    text.append(line.view());
    lineNumber += kLineStep;
  }
}
