// Prints a screen as the DATA statements of a line-numbered BASIC program fragment.
#pragma once

#include <cstddef>
#include <string_view>

#include "cell_image.hpp"
#include "formats/screen/cell_planes.hpp"
#include "formats/listing/listing_layout.hpp"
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
  // Built a piece at a time rather than printed through a format string: parsing one for each
  // of a listing's lines would cost more than all the rest of cellpack's run.
  FixedText<kLongestListingLine> remark;
  remark.appendDecimal(lineNumber);
  remark.append(kRemarkLead);
  remark.append(title);
  remark.append(kLineEnd);
  text.append(remark.view());
  lineNumber += kLineStep;
  constexpr auto kBytes = static_cast<std::size_t>(kBytesPerDataLine);
  for (std::size_t first = 0; first + kBytes <= cells; first += kBytes) {
    FixedText<kLongestListingLine> line;
    line.appendDecimal(lineNumber);
    line.append(kDataLead);
    for (std::size_t cell = first; cell < first + kBytes; ++cell) {
      if (cell != first) {
        line.append({&kDataSeparator, 1});
      }
      line.appendHexByte(plane[cell]);
    }
    line.append(kLineEnd);
    text.append(line.view());
    lineNumber += kLineStep;
  }
}
