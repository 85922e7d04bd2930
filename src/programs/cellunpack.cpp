// cellunpack: reads a BASIC program saved as text that holds the DATA listing cellpack
// writes, and prints the 3000 cell values that cellpack packs into the same listing.
#include <cstdlib>

#include "cell_image.hpp"
#include "formats/cell_value_writer.hpp"
#include "io/filter_io.hpp"
#include "formats/listing_reader.hpp"

int main() {
  useBinaryStreams();
  explainTerminalInput("a BASIC program saved as text", "cellunpack < GAME.BAS > screen.csv");

  CellImage image;
  image.clear();

  const ListingResult listing = ListingReader::read(stdin, image);
  if (listing.readError != 0) {
    return reportFailure("read error", listing.readError);
  }
  if (!listing.problem.view().empty()) {
    report("%.*s", static_cast<int>(listing.problem.view().size()), listing.problem.view().data());
    return EXIT_FAILURE;
  }

  ValueText values;
  CellValueWriter::write(values, image);
  return deliverOutput(values);
}
