/*
 * Reads and writes bare character and attribute pairs. Reading first scans for SAUCE, which
 * settles where the cells end, then picks a width, and hands both to readCellBytes. Writing puts
 * the cells first and a SAUCE trailer after them; as that trailer alone carries the width, a
 * screen whose width it cannot hold is refused before `bytes` is touched.
 */
#include "formats/art/bin_format.hpp"

#include "file_bytes.hpp"
#include "formats/screen/cell_bytes.hpp"
#include "formats/art/sauce.hpp"
#include "io/fixed_text.hpp"

namespace {

// A 40 x 25 screen's bytes, which a BIN file of no stated width is taken to be.
constexpr std::uint64_t kFortyColumnScreenBytes = 2000;

}  // namespace

bool readBin(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
             std::string* error) {
  SauceScan scan;
  // The 0 is where the cells start. With it, a Ctrl-Z that leaves half a cell is dropped even
  // without a record: 4001 bytes ending in one become 4000.
  if (!scanSauce(input, &scan, error, 0)) {
    return false;
  }
  const std::uint64_t end = scan.pictureEnd;
  const bool binaryText = scan.sauce && scan.sauce->dataType == kSauceBinaryText;
  if (binaryText && scan.sauce->iceColors) {
    picture->markIceColors();
  }
  if (scan.sauce) {
    picture->setSauceText(scan.sauce->text);
  }
  if (end == 0) {
    *error = kNothingButItsEnd;
    return false;
  }
  std::uint64_t width = 0;
  // The user's width wins, so a record that states 0 columns fails only when none was given.
  if (columns) {
    width = *columns;
  } else if (binaryText) {
    if (scan.sauce->fileType == 0) {
      *error = "the SAUCE record gives the picture a width of 0 columns; say the real one with "
               "--columns N";
      return false;
    }
    width = std::uint64_t{2} * scan.sauce->fileType;
  } else {
    width = end == kFortyColumnScreenBytes ? 40 : 80;
    picture->markWidthGuessed(width);
  }
  // Must come before the division below, which would silently lose the odd byte.
  if (end % 2 != 0) {
    FixedText<120> problem;
    problem.appendf("%llu bytes of cells, not a whole number of cells (2 bytes each)",
                    static_cast<unsigned long long>(end));
    *error = problem.view();
    return false;
  }
  return readCellBytes(input, 0, end / 2, width, picture, error);
}

bool writeBin(const Screen& screen, std::string* bytes, std::string* error) {
  // SAUCE gives a BIN file's width in halves, at most 255 of them.
  if (screen.size.columns % 2 != 0 || screen.size.columns > 510) {
    FixedText<160> problem;
    problem.appendf("a BIN file can say a width of 2 to 510 columns, an even number, and the "
                    "screen is %u wide; write .xb instead",
                    screen.size.columns);
    *error = problem.view();
    return false;
  }
  Sauce sauce;
  sauce.dataType = kSauceBinaryText;
  // Fits a byte thanks to the check above: 510 columns give 255.
  sauce.fileType = static_cast<std::uint8_t>(screen.size.columns / 2);
  sauce.iceColors = screen.iceColors;
  sauce.text = screen.sauce;
  const std::string trailer = sauceTrailer(sauce, static_cast<std::uint32_t>(screen.cells.size()));
  // Made in one piece, so that a large picture is not held twice more.
  bytes->clear();
  bytes->reserve(screen.cells.size() + trailer.size());
  appendBytes(screen.cells.data(), screen.cells.size(), bytes);
  *bytes += trailer;
  return true;
}
