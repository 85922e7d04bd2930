/*
 * Reads the file front to back at fixed offsets: version and palette, then font, then cells up to
 * where the SAUCE scan says the picture ends. The picture is changed only once the header, the
 * font and the length of the cells have passed their checks; the cells themselves are read last
 * and can still fail.
 */
#include "formats/art/adf_format.hpp"

#include <array>
#include <cstdint>

#include "formats/art/sauce.hpp"
#include "formats/screen/cell_bytes.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::uint8_t kVersion = 1;
constexpr std::uint64_t kPaletteStart = 1;
constexpr std::size_t kPaletteEntries = 64;
// 1 + 3 * 64 = 193; the font's 256 * 16 = 4096 bytes then put the first cell at 4289.
constexpr std::uint64_t kFontStart = kPaletteStart + 3 * kPaletteEntries;
constexpr std::size_t kFontHeight = 16;
constexpr std::size_t kFontSize = 256 * kFontHeight;
constexpr std::uint64_t kCellsStart = kFontStart + kFontSize;
constexpr std::uint64_t kColumns = 80;

// The palette entry that each of the text screen's 16 colours shows.
constexpr std::array<std::size_t, 16> kTextColourEntries{0,  1,  2,  3,  4,  5,  20, 7,
                                                         56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

bool readAdf(const InputFile& input, Picture* picture, std::string* error) {
  SauceScan scan;
  if (!scanSauce(input, &scan, error, kCellsStart)) {
    return false;
  }
  std::array<std::uint8_t, 1 + 3 * kPaletteEntries> head{};
  if (!readPart(input, 0, scan.pictureEnd, head.data(), head.size(),
                "the ArtWorx file ends within its palette", error)) {
    return false;
  }
  if (head[0] != kVersion) {
    FixedText<96> problem;
    problem.appendf("not an ArtWorx file: its first byte, the version, is %u, not 1", head[0]);
    *error = problem.view();
    return false;
  }
  Palette palette;
  // Picks 16 of the 64 palette entries. Colour 6 shows entry 20, so bytes 61 to 63 of the file go
  // to levels 18 to 20.
  for (std::size_t colour = 0; colour < kTextColourEntries.size(); ++colour) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      palette.levels[3 * colour + channel] =
          head[kPaletteStart + 3 * kTextColourEntries[colour] + channel];
    }
  }
  Font font;
  font.height = kFontHeight;
  font.characters = 256;
  font.bitmaps.resize(kFontSize);
  if (!readPart(input, kFontStart, scan.pictureEnd, font.bitmaps.data(), font.bitmaps.size(),
                "the ArtWorx file ends within its font", error)) {
    return false;
  }
  const std::uint64_t end = scan.pictureEnd;
  // This must come before the subtractions below, which are unsigned and would wrap if the end lay
  // before the cells.
  if (end <= kCellsStart) {
    *error = "the ArtWorx file holds a palette and a font, and no cells";
    return false;
  }
  // A cell is two bytes, so an odd count means a cut-off file. 4000 bytes give 2000 cells, or 25
  // rows of 80.
  if ((end - kCellsStart) % 2 != 0) {
    FixedText<120> problem;
    problem.appendf("the ArtWorx file ends within a cell: %llu bytes of cells, 2 a cell",
                    static_cast<unsigned long long>(end - kCellsStart));
    *error = problem.view();
    return false;
  }
  picture->markIceColors();
  picture->setPalette(palette);
  picture->setFont(std::move(font));
  if (scan.sauce) {
    picture->setSauceText(scan.sauce->text);
  }
  return readCellBytes(input, kCellsStart, (end - kCellsStart) / 2, kColumns, picture, error);
}
