#include "formats/bin_format.hpp"

#include "formats/sauce.hpp"
#include "io/fixed_text.hpp"
#include "file_bytes.hpp"

namespace {

constexpr std::uint64_t kScreenBytes = std::uint64_t{2} * kCellCount;

}  // namespace

std::string cellBytes(const CellImage& cells) {
  std::string bytes;
  bytes.reserve(kScreenBytes);
  for (std::size_t cell = 0; cell < kCellCount; ++cell) {
    bytes += static_cast<char>(cells.charPlane[cell]);
    bytes += static_cast<char>(cells.attrPlane[cell]);
  }
  return bytes;
}

std::string readCellBytes(const InputFile& input, std::uint64_t start, std::uint64_t cells,
                          std::uint64_t width, Picture& picture) {
  picture.extendTo(width, (cells + width - 1) / width);
  ByteRange range(input, start, start + 2 * cells);
  std::uint64_t cell = 0;
  int pending = -1;  // a character byte whose attribute is in the next block
  for (std::string_view block = range.next(); !block.empty(); block = range.next()) {
    for (const char byte : block) {
      if (pending < 0) {
        pending = static_cast<std::uint8_t>(byte);
        continue;
      }
      picture.put(cell % width, cell / width, static_cast<std::uint8_t>(pending),
                  static_cast<std::uint8_t>(byte));
      pending = -1;
      ++cell;
    }
  }
  return range.error() != 0 ? readErrorText(range.error()) : std::string();
}

std::string readBin(const InputFile& input, const ConversionOptions& options, Picture& picture) {
  const SauceScan scan = scanSauce(input);
  if (scan.readError != 0) {
    return readErrorText(scan.readError);
  }
  std::uint64_t end = scan.pictureEnd;
  std::uint64_t width = 0;
  if (scan.sauce && scan.sauce->dataType == kSauceBinaryText) {
    if (scan.sauce->fileType == 0) {
      return "the SAUCE record gives the picture a width of 0 columns";
    }
    width = std::uint64_t{2} * scan.sauce->fileType;
    if (scan.sauce->iceColors) {
      picture.markIceColors();
    }
  } else {
    if (!scan.sauce && end % 2 == 1 && end > 0) {
      // An editor's end-of-file mark after the cells.
      std::array<char, 1> last{};
      std::size_t got = 0;
      if (input.readAt(end - 1, last.data(), 1, got) == 0 && got == 1 && last[0] == kCtrlZ) {
        --end;
      }
    }
    width = options.columns.value_or(end == kScreenBytes ? kScreenColumns : 80);
  }
  if (end % 2 != 0) {
    FixedText<120> problem;
    problem.appendf("%llu bytes of cells, not a whole number of cells (2 bytes each)",
                    static_cast<unsigned long long>(end));
    return std::string(problem.view());
  }
  return readCellBytes(input, 0, end / 2, width, picture);
}

std::string writeBin(const Screen& screen) {
  Sauce sauce;
  sauce.dataType = kSauceBinaryText;
  sauce.fileType = kScreenColumns / 2;
  sauce.iceColors = screen.iceColors;
  const auto trailer = sauceTrailer(sauce, kScreenBytes);
  return cellBytes(screen.cells) + std::string(trailer.data(), trailer.size());
}
