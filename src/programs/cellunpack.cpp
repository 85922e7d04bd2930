// cellunpack: reads a BASIC program saved as text that holds the DATA listing cellpack
// writes, and prints the 3000 cell values that cellpack packs into the same listing.
#include <cstdlib>
#include <string>

#include "formats/values/cell_value_writer.hpp"
#include "formats/listing/listing_reader.hpp"
#include "io/filter_io.hpp"

int main() {
  useBinaryStreams();
  explainTerminalInput("a BASIC program saved as text", "cellunpack < GAME.BAS > screen.csv");

  ListedScreen screen;
  if (std::string error; !ListingReader::read(stdin, kFirstLineNumber, &screen, &error)) {
    report("%s", error.c_str());
    return EXIT_FAILURE;
  }
  // The listing of a larger screen is whole, but its values are not cellpack's.
  if (screen.size != kTextScreens.front()) {
    report("the listing holds an %u x %u screen; cellunpack takes %u x %u screens only: cellconv "
           "GAME.BAS screen.csv reads any size",
           screen.size.columns, screen.size.rows, kTextScreens.front().columns,
           kTextScreens.front().rows);
    return EXIT_FAILURE;
  }

  ValueText values;
  CellValueWriter::write(values, screen.planes());
  return deliverOutput(values);
}
