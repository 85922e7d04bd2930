// libFuzzer target for cellconv's XBin reader: raw and compressed cells, palette and font
// skipped, headers that claim more than the file holds; held to a plain reading of the whole
// file, and what it accepts, written as XBin, reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen_model.hpp"

namespace {

// All the cells the data after the header holds, however many that is.
std::vector<std::pair<std::uint8_t, std::uint8_t>> decode(const std::string& data, bool compressed) {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> cells;
  const auto byte = [&data](std::size_t at) { return static_cast<std::uint8_t>(data[at]); };
  std::size_t at = 0;
  if (!compressed) {
    for (; at + 1 < data.size(); at += 2) {
      cells.emplace_back(byte(at), byte(at + 1));
    }
    return cells;
  }
  while (at < data.size()) {
    const unsigned kind = byte(at) >> 6U;
    const unsigned count = (byte(at) & 0x3FU) + 1;
    ++at;
    for (unsigned n = 0; n < count; ++n) {
      if (kind == 0 && at + 1 < data.size()) {
        cells.emplace_back(byte(at), byte(at + 1));
        at += 2;
      } else if (kind == 1 && at + 1 + n < data.size()) {
        cells.emplace_back(byte(at), byte(at + 1 + n));
      } else if (kind == 2 && at + 1 + n < data.size()) {
        cells.emplace_back(byte(at + 1 + n), byte(at));
      } else if (kind == 3 && at + 1 < data.size()) {
        cells.emplace_back(byte(at), byte(at + 1));
      } else {
        return cells;  // cut short
      }
    }
    at += kind == 0 ? 0 : kind == 3 ? 2 : 1 + count;
  }
  return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ConversionOptions options = optionsFrom(bytes);
  const auto [problem, screen] = readThroughCellconv(Format::kXbin, bytes, options);

  std::optional<Screen> expected;
  if (bytes.size() >= 11 && bytes.compare(0, 5, "XBIN\x1a") == 0) {
    const std::uint64_t width = littleEndian(bytes, 5, 2);
    const std::uint64_t height = littleEndian(bytes, 7, 2);
    const std::uint64_t fontHeight = static_cast<std::uint8_t>(bytes[9]);
    const auto flags = static_cast<std::uint8_t>(bytes[10]);
    const bool hasFont = (flags & 2U) != 0;
    std::uint64_t start = 11 + ((flags & 1U) != 0 ? 48 : 0) +
                          (hasFont ? ((flags & 16U) != 0 ? 512 : 256) * fontHeight : 0);
    // Palette, font and cells end where a SAUCE record's Ctrl-Z, comments and record begin.
    const std::string picture = bytes.substr(0, modelSauce(bytes).pictureEnd);
    start = std::min<std::uint64_t>(start, picture.size());
    const auto cells = decode(picture.substr(start), (flags & 4U) != 0);
    // A font must be at least one pixel high.
    if (width != 0 && height != 0 && !(hasFont && fontHeight == 0) &&
        cells.size() >= width * height) {
      ModelPicture model;
      model.ice = (flags & 8U) != 0;
      model.extendTo(width, height);
      for (std::size_t cell = 0; cell < width * height; ++cell) {
        model.put(cell % width, cell / width, cells[cell].first, cells[cell].second);
      }
      expected = model.finish(options);
    }
  }
  requireAgreement(Format::kXbin, problem, screen, expected);
  return 0;
}
