// cellpack: reads 3000 comma-separated cell values on standard input and prints the packed
// character and attribute planes as a BASIC DATA listing on standard output.
#include <cstdlib>

#include "cell_image.hpp"
#include "formats/values/cell_value_reader.hpp"
#include "formats/listing/data_listing_writer.hpp"
#include "io/filter_io.hpp"
#include "io/text_input.hpp"

int main() {
  useBinaryStreams();
  explainTerminalInput("3000 comma-separated cell values", "cellpack < screen.csv > SCREEN.BAS");

  CellImage image;
  image.clear();

  const ReadResult input = CellValueReader::read(stdin, image);
  if (input.error != 0) {
    return reportFailure("read error", input.error);
  }
  if (input.utf16) {
    report("%s", kUtf16Message);
    return EXIT_FAILURE;
  }
  if (input.separatorCount != kValueCount - 1) {
    report("err!");
    return EXIT_FAILURE;
  }
  // Standard error is unbuffered, so this line is out before any of the listing.
  report("count:%d", kValueCount - 1);

  ListingText listing;
  DataListingWriter::write(listing, image);
  return deliverOutput(listing);
}
