// cellunpack: reads a BASIC program saved as text that holds the DATA listing cellpack
// writes, and prints the 3000 cell values that cellpack packs into the same listing.
#include <cstdlib>
#include <string>

#include "cell_image.hpp"
#include "formats/cell_value_writer.hpp"
#include "io/filter_io.hpp"
#include "formats/listing_reader.hpp"

int main() {
  useBinaryStreams();
  explainTerminalInput("a BASIC program saved as text", "cellunpack < GAME.BAS > screen.csv");

  CellImage image;
  image.clear();

  if (std::string error; !ListingReader::read(stdin, kFirstLineNumber, &image, &error)) {
    report("%s", error.c_str());
    return EXIT_FAILURE;
  }

  ValueText values;
  CellValueWriter::write(values, image);
  return deliverOutput(values);
}
