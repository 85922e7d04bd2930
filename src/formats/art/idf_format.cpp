#include "formats/art/idf_format.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "file_bytes.hpp"
#include "formats/art/sauce.hpp"
#include "io/fixed_text.hpp"

namespace {

// The header's first four bytes: 4, then the version.
constexpr std::string_view kVersion14 = "\0041.4";
constexpr std::string_view kVersion13 = "\0041.3";
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kFontHeight = 16;
constexpr std::size_t kFontSize = 256 * kFontHeight;
constexpr std::size_t kPaletteSize = 48;
constexpr std::uint8_t kLargestLevel = 63;
constexpr std::size_t kRunSize = 6;  // the word 1, the count, the character and attribute

// Walks the cells from `start` to `end`, telling `sink(first, count, character, attribute)`
// of each cell (a count of 1) and each run. Returns true with `cells` set to how many cells
// there are; or false with `error` set, when the data ends within a cell or run or cannot be
// read.
template <typename Sink>
bool walkCells(const InputFile& input, std::uint64_t start, std::uint64_t end, Sink sink,
               std::uint64_t* cells, std::string* error) {
  ByteRange range(input, start, end);
  std::array<std::uint8_t, kRunSize> held{};
  std::size_t heldBytes = 0;
  std::uint64_t cell = 0;
  for (std::string_view block = range.next(); !block.empty(); block = range.next()) {
    for (const char byte : block) {
      held[heldBytes++] = static_cast<std::uint8_t>(byte);
      const bool run = held[0] == 1 && held[1] == 0;
      if (heldBytes == 2 && !run) {
        sink(cell, 1, held[0], held[1]);
        ++cell;
        heldBytes = 0;
      } else if (heldBytes == kRunSize) {
        const std::uint64_t count = held[2] | std::uint64_t{held[3]} << 8U;
        sink(cell, count, held[4], held[5]);
        cell += count;
        heldBytes = 0;
      }
    }
  }
  if (range.error() != 0) {
    *error = readErrorText(range.error());
    return false;
  }
  if (heldBytes != 0) {
    *error = heldBytes == 1 ? "the iCE Draw file ends within a cell"
                            : "the iCE Draw file ends within a run of cells";
    return false;
  }
  *cells = cell;
  return true;
}

// Which characters the font draws no pixel of.
std::array<bool, 256> emptyGlyphs(const Font& font) {
  std::array<bool, 256> empty{};
  for (std::size_t character = 0; character < empty.size(); ++character) {
    const auto* glyph = font.bitmaps.data() + character * font.height;
    empty[character] =
        std::all_of(glyph, glyph + font.height, [](std::uint8_t line) { return line == 0; });
  }
  return empty;
}

}  // namespace

bool readIdf(const InputFile& input, Picture* picture, std::string* error) {
  std::array<std::uint8_t, kHeaderSize> header{};
  std::size_t got = 0;
  if (const int failure =
          input.readAt(0, reinterpret_cast<char*>(header.data()), header.size(), got);
      failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
  if (got < kHeaderSize || (id != kVersion14 && id != kVersion13)) {
    *error = "not an iCE Draw file: it does not start with the iCE Draw header";
    return false;
  }
  const std::uint64_t width = readLittleEndian(reinterpret_cast<const char*>(&header[8]), 2) + 1;
  const std::uint64_t claimedRows =
      readLittleEndian(reinterpret_cast<const char*>(&header[10]), 2) + 1;
  if (picture->readWhole() && width * claimedRows > kLargestPictureCells) {
    FixedText<200> problem;
    problem.appendf(
        "the iCE Draw header claims %llu x %llu cells, more than the %llu read whole; "
        "take a part of it with --size COLUMNSxROWS and --at COLUMN,ROW",
        static_cast<unsigned long long>(width), static_cast<unsigned long long>(claimedRows),
        static_cast<unsigned long long>(kLargestPictureCells));
    *error = problem.view();
    return false;
  }
  SauceScan scan;
  if (!scanSauce(input, &scan, error)) {
    return false;
  }
  if (scan.pictureEnd < kHeaderSize + kFontSize + kPaletteSize) {
    *error = "the iCE Draw file ends within its font and palette";
    return false;
  }
  const std::uint64_t dataEnd = scan.pictureEnd - kFontSize - kPaletteSize;
  Font font;
  font.height = kFontHeight;
  font.characters = 256;
  font.bitmaps.resize(kFontSize);
  Palette palette;
  if (!readPart(input, dataEnd, scan.pictureEnd, font.bitmaps.data(), font.bitmaps.size(),
                "the iCE Draw file ends within its font", error) ||
      !readPart(input, dataEnd + kFontSize, scan.pictureEnd, palette.levels.data(),
                palette.levels.size(), "the iCE Draw file ends within its palette", error)) {
    return false;
  }
  // Each level has 6 bits. A larger one is no palette: most often the file was cut short, and
  // its last bytes are cells or font.
  if (const auto* level = std::find_if(palette.levels.begin(), palette.levels.end(),
                                       [](std::uint8_t value) { return value > kLargestLevel; });
      level != palette.levels.end()) {
    FixedText<200> problem;
    problem.appendf("the iCE Draw file does not end in a palette: a level of %u, where 6 bits hold "
                    "0 to 63; is the file cut short?",
                    unsigned{*level});
    *error = problem.view();
    return false;
  }
  // First the cells are counted, and the last that shows more than a background of colour 0
  // found, for the picture ends at its row.
  const std::array<bool, 256> empty = emptyGlyphs(font);
  std::uint64_t cells = 0;
  std::uint64_t shownEnd = 0;  // past the last cell shown
  const auto findShown = [&empty, &shownEnd](std::uint64_t first, std::uint64_t count,
                                             std::uint8_t character, std::uint8_t attribute) {
    if (count != 0 && (attribute >> 4U != 0 || !empty[character])) {
      shownEnd = first + count;
    }
  };
  if (!walkCells(input, kHeaderSize, dataEnd, findShown, &cells, error)) {
    return false;
  }
  if (cells == 0) {
    *error = "the iCE Draw file holds a font and a palette, and no cells";
    return false;
  }
  // The font and palette are found from the end, so a file cut short still seems to have
  // them, each shifted into what comes before it, and the cells lose their end. The header
  // tells: its corners claim the drawing, and an editor saves at least that many cells.
  if (cells < width * claimedRows) {
    FixedText<200> problem;
    problem.appendf("the iCE Draw file holds %llu %s, fewer than the %llu x %llu its header "
                    "claims; is the file cut short?",
                    static_cast<unsigned long long>(cells), cells == 1 ? "cell" : "cells",
                    static_cast<unsigned long long>(width),
                    static_cast<unsigned long long>(claimedRows));
    *error = problem.view();
    return false;
  }
  const std::uint64_t rows = std::max<std::uint64_t>((shownEnd + width - 1) / width, 1);
  picture->markIceColors();
  picture->setPalette(palette);
  picture->setFont(std::move(font));
  if (scan.sauce) {
    picture->setSauceText(scan.sauce->text);
  }
  if (!picture->extendTo(width, rows)) {
    return true;  // too large: the picture says so
  }
  const std::uint64_t kept = std::min(cells, width * rows);
  const auto put = [picture, kept](std::uint64_t first, std::uint64_t count, std::uint8_t character,
                                   std::uint8_t attribute) {
    if (first < kept) {
      picture->putRun(first, std::min(count, kept - first), character, attribute);
    }
  };
  return walkCells(input, kHeaderSize, dataEnd, put, &cells, error);
}
