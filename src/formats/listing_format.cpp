/*
 * Converts between a screen, whose cells alternate character and attribute bytes, and the text of
 * a BASIC listing. Reading loads the whole program before isPackedListing picks which of two
 * readers gets it. Writing checks the screen and the line numbers, then builds the text aside, so
 * a refusal leaves the caller's bytes as they were.
 */
#include "formats/listing_format.hpp"

#include <cstddef>
#include <utility>

#include "formats/cell_planes.hpp"
#include "formats/data_listing_writer.hpp"
#include "formats/listing_reader.hpp"
#include "formats/packed_listing.hpp"
#include "formats/program_text.hpp"

bool readListing(std::FILE* input, int firstLineNumber, Screen* screen, std::string* error) {
  std::string program;
  if (!readProgramText(input, &program, error)) {
    return false;
  }
  // Asked first, because the DATA parser refuses a packed listing with an error.
  if (isPackedListing(program, firstLineNumber)) {
    return readPackedListing(program, firstLineNumber, screen, error);
  }
  ListedScreen listed;
  if (!ListingReader::parse(program, firstLineNumber, &listed, error)) {
    return false;
  }
  Screen read;
  read.size = listed.size;
  const std::size_t cells = cellsOf(listed.size);
  read.cells.resize(2 * cells);
  // Interleaves the two planes: cell 3 fills bytes 6 and 7.
  for (std::size_t cell = 0; cell < cells; ++cell) {
    read.cells[2 * cell] = listed.charPlane[cell];
    read.cells[2 * cell + 1] = listed.attrPlane[cell];
  }
  *screen = std::move(read);
  return true;
}

bool writeListing(const Screen& screen, int firstLineNumber, std::string* bytes,
                  std::string* error) {
  CellPlanes planes;
  if (!textScreenPlanes(screen, "listing", &planes, error) ||
      !checkLastLineNumber(firstLineNumber, screen.size, error)) {
    return false;
  }
  std::string text;
  text.reserve(listingSize(firstLineNumber, planes.cells()));
  DataListingWriter::write(text, planes, firstLineNumber);
  *bytes = std::move(text);
  return true;
}
