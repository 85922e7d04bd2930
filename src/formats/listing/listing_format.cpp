/*
 * Reads a numbered BASIC listing into a Screen and writes one back as hex DATA lines. Reading
 * feeds each line to two parsers in step, then asks the hex one which kind it saw and finishes
 * only the matching parser. Writing checks the screen size and the last line number before it
 * produces any text.
 */
#include "formats/listing/listing_format.hpp"

#include <cstddef>
#include <utility>

#include "formats/screen/cell_planes.hpp"
#include "formats/listing/data_listing_writer.hpp"
#include "formats/listing/listing_reader.hpp"
#include "formats/listing/packed_listing.hpp"
#include "formats/listing/program_text.hpp"

namespace {

// Reads a program's lines as the hex listing and as the packed listing at once, since which of
// them it holds is known only once its first line has been read, and that may come anywhere.
struct EitherListing {
  explicit EitherListing(int firstLineNumber) : hex(firstLineNumber), packed(firstLineNumber) {}

  void startLine(int number, bool twice) {
    hex.startLine(number, twice);
    packed.startLine(number, twice);
  }
  void lineByte(char byte) {
    hex.lineByte(byte);
    packed.lineByte(byte);
  }
  void endLine(std::size_t characters) {
    hex.endLine(characters);
    packed.endLine(characters);
  }

  ListingParser hex;
  PackedListingParser packed;
};

}  // namespace

bool readListing(const TextSource& input, int firstLineNumber, Screen* screen, std::string* error) {
  EitherListing listings(firstLineNumber);
  if (!readNumberedLines(input, firstLineNumber, firstLineNumber + kListingSpan, listings, error)) {
    return false;
  }
  // The other parser's result is dropped unfinished, so whatever it made of lines not meant for it
  // is never reported.
  if (listings.hex.packed()) {
    if (!listings.packed.finish(screen, error)) {
      return false;
    }
    screen->packedListing = true;
    return true;
  }
  ListedScreen listed;
  if (!listings.hex.finish(&listed, error)) {
    return false;
  }
  // Built apart from `screen`, which is replaced only once the hex listing has been accepted.
  Screen read;
  read.size = listed.size;
  const std::size_t cells = cellsOf(listed.size);
  read.cells.resize(2 * cells);
  for (std::size_t cell = 0; cell < cells; ++cell) {
    // The two planes are interleaved: cell 3 puts its character at index 6 and its attribute at 7.
    read.cells[2 * cell] = listed.charPlane[cell];
    read.cells[2 * cell + 1] = listed.attrPlane[cell];
  }
  *screen = std::move(read);
  return true;
}

bool writeListing(const Screen& screen, int firstLineNumber, std::string* bytes,
                  std::string* error) {
  CellPlanes planes;
  // The order matters: textScreenPlanes fills `planes`, and || keeps planes.cells() from being
  // used when it fails.
  if (!textScreenPlanes(screen, "listing", &planes, error) ||
      !checkLastLineNumber("listing", screen.size, firstLineNumber,
                           lastLineNumber(firstLineNumber, planes.cells()), error)) {
    return false;
  }
  std::string text;
  // Reserving the listing's size up front spares the string from growing again and again as lines
  // are appended.
  text.reserve(listingSize(firstLineNumber, planes.cells()));
  DataListingWriter::write(text, planes, firstLineNumber);
  *bytes = std::move(text);
  return true;
}
