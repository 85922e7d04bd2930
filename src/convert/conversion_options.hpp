// What the user may say about how an input is read and an output written.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/listing_format.hpp"
#include "formats/picture.hpp"

struct ConversionOptions {
  // The picture's width, for the formats that may not carry it (BIN, BSAVE, ANSI); it wins
  // over a width that a SAUCE record gives.
  std::optional<std::uint32_t> columns;
  // The top-left cell of the 40 x 25 window to take from a larger picture.
  std::optional<CellPosition> at;
  // Bit 7 is a bright background, whatever the input says.
  bool iceColors = false;
  // The listing's first line number, read and written.
  int firstLineNumber = kFirstLineNumber;
};
