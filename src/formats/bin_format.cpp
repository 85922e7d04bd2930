/*
 * Reads and writes a picture that is bare character and attribute pairs. As nothing in the cells
 * tells the width, reading first finds where they end, then picks a width from the user, the SAUCE
 * record or the size, and only then hands them on.
 */
#include "formats/bin_format.hpp"

#include "file_bytes.hpp"
#include "formats/cell_bytes.hpp"
#include "formats/sauce.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::uint64_t kScreenBytes = std::uint64_t{2} * kCellCount;

}  // namespace

bool readBin(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
             std::string* error) {
  SauceScan scan;
  if (!scanSauce(input, &scan, error)) {
    return false;
  }
  std::uint64_t end = scan.pictureEnd;
  const bool binaryText = scan.sauce && scan.sauce->dataType == kSauceBinaryText;
  if (binaryText && scan.sauce->iceColors) {
    picture->markIceColors();
  }
  // Cells take two bytes, so a lone last byte cannot be one: 4001 bytes ending in Ctrl-Z become
  // 4000. If that byte is anything else or cannot be read, the size stays odd and is refused
  // below.
  if (!scan.sauce && end % 2 == 1) {
    // An editor's end-of-file mark after the cells.
    std::array<char, 1> last{};
    std::size_t got = 0;
    if (input.readAt(end - 1, last.data(), 1, got) == 0 && got == 1 && last[0] == kCtrlZ) {
      --end;
    }
  }
  if (end == 0) {
    *error = kNothingButItsEnd;
    return false;
  }
  std::uint64_t width = 0;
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
    // The size of one full screen suggests that screen's width; either choice is marked as a
    // guess.
    width = end == kScreenBytes ? kScreenColumns : 80;
    picture->markWidthGuessed(width);
  }
  if (end % 2 != 0) {
    FixedText<120> problem;
    problem.appendf("%llu bytes of cells, not a whole number of cells (2 bytes each)",
                    static_cast<unsigned long long>(end));
    *error = problem.view();
    return false;
  }
  return readCellBytes(input, 0, end / 2, width, picture, error);
}

bool writeBin(const Screen& screen, std::string* bytes, std::string* /*error*/) {
  Sauce sauce;
  sauce.dataType = kSauceBinaryText;
  // The field holds half the width, which readBin doubles again.
  sauce.fileType = kScreenColumns / 2;
  sauce.iceColors = screen.iceColors;
  const auto trailer = sauceTrailer(sauce, kScreenBytes);
  *bytes = cellBytes(screen.cells) + std::string(trailer.data(), trailer.size());
  return true;
}
