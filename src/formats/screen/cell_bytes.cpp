/*
 * Moves cells between a screen or picture and their stored byte pairs. Reading goes block by block
 * into Picture::put(), so the whole input is not held at once.
 */
#include "formats/screen/cell_bytes.hpp"

std::string cellBytes(const Screen& screen) {
  std::string bytes;
  appendBytes(screen.cells.data(), screen.cells.size(), &bytes);
  return bytes;
}

void appendBytes(const std::uint8_t* from, std::size_t size, std::string* bytes) {
  bytes->append(reinterpret_cast<const char*>(from), size);
}

// `width` must not be 0, as it divides. The row count is rounded up: 81 cells at width 80 need (81
// + 79) / 80 = 2 rows.
bool readCellBytes(const InputFile& input, std::uint64_t start, std::uint64_t cells,
                   std::uint64_t width, Picture* picture, std::string* error) {
  if (!picture->extendTo(width, (cells + width - 1) / width)) {
    return true;  // too large: the picture says so
  }
  ByteRange range(input, start, start + 2 * cells);
  std::uint64_t cell = 0;
  int pending = -1;  // a character byte whose attribute is in the next block
  for (std::string_view block = range.next(); !block.empty(); block = range.next()) {
    for (const char byte : block) {
      if (pending < 0) {
        pending = static_cast<std::uint8_t>(byte);
        continue;
      }
      picture->put(cell % width, cell / width, static_cast<std::uint8_t>(pending),
                   static_cast<std::uint8_t>(byte));
      pending = -1;
      ++cell;
    }
  }
  // An empty block ends the loop after a failed read as well as at the end of the range; the two
  // are told apart here.
  if (range.error() != 0) {
    *error = readErrorText(range.error());
    return false;
  }
  return true;
}
