// libFuzzer target for cellconv's iCE Draw reader: held to a plain reading of the whole file
// (header, cells and runs, at least as many cells as the header claims, font and palette at
// the end, SAUCE), the picture ending at its last row that shows more than a black background;
// and what it accepts, written as XBin, reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen_model.hpp"

namespace {

constexpr std::size_t kFontAndPalette = 4096 + 48;
// The most cells the model puts one by one; a picture of more is only read, not compared.
constexpr std::uint64_t kMostModelled = std::uint64_t{1} << 18U;

struct Run {
  std::uint64_t count;
  std::uint8_t character;
  std::uint8_t attribute;
};

// The cells and runs of `data`, or nothing when it ends within one.
std::optional<std::vector<Run>> runsOf(const std::string& data) {
  std::vector<Run> runs;
  const auto byte = [&data](std::size_t at) { return static_cast<std::uint8_t>(data[at]); };
  for (std::size_t at = 0; at < data.size();) {
    if (at + 2 > data.size()) {
      return std::nullopt;
    }
    if (byte(at) == 1 && byte(at + 1) == 0) {
      if (at + 6 > data.size()) {
        return std::nullopt;
      }
      runs.push_back({littleEndian(data, at + 2, 2), byte(at + 4), byte(at + 5)});
      at += 6;
    } else {
      runs.push_back({1, byte(at), byte(at + 1)});
      at += 2;
    }
  }
  return runs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ConversionOptions options = optionsFrom(bytes);
  const auto [problem, screen] = readThroughCellconv(Format::kIdf, bytes, options);

  const ModelSauce sauce = modelSauce(bytes);
  // 4, then the version.
  const bool header = bytes.size() >= 12 &&
                      (bytes.compare(0, 4, "\0041.4") == 0 || bytes.compare(0, 4, "\0041.3") == 0);
  if (!header) {
    requireAgreement(Format::kIdf, problem, screen, std::nullopt);
    return 0;
  }
  const std::uint64_t width = littleEndian(bytes, 8, 2) + 1;
  const std::uint64_t claimedRows = littleEndian(bytes, 10, 2) + 1;
  std::optional<std::vector<Run>> runs;
  // A palette's levels have 6 bits each.
  const auto sixBits = [&bytes, &sauce] {
    const std::string levels = bytes.substr(sauce.pictureEnd - 48, 48);
    return std::all_of(levels.begin(), levels.end(),
                       [](char level) { return static_cast<std::uint8_t>(level) <= 63; });
  };
  if (sauce.pictureEnd >= 12 + kFontAndPalette &&
      (options.window() || width * claimedRows <= kLargestPictureCells) && sixBits()) {
    runs = runsOf(bytes.substr(12, sauce.pictureEnd - kFontAndPalette - 12));
  }
  std::uint64_t cells = 0;
  std::uint64_t shownEnd = 0;
  const std::string font =
      bytes.substr(std::min(bytes.size(), sauce.pictureEnd - kFontAndPalette), 4096);
  if (runs) {
    for (const Run& run : *runs) {
      const bool emptyGlyph = font.substr(16U * run.character, 16) == std::string(16, '\0');
      cells += run.count;
      if (run.count > 0 && (run.attribute >= 16 || !emptyGlyph)) {
        shownEnd = cells;
      }
    }
  }
  // Fewer cells than the header's corners claim: the file is cut short.
  if (!runs || cells == 0 || cells < width * claimedRows) {
    requireAgreement(Format::kIdf, problem, screen, std::nullopt);
    return 0;
  }
  const std::uint64_t rows = std::max<std::uint64_t>((shownEnd + width - 1) / width, 1);
  const std::uint64_t kept = std::min(cells, width * rows);
  std::optional<Screen> expected;
  if (!options.window() && width * rows > kLargestPictureCells) {
    expected = std::nullopt;
  } else if (kept > kMostModelled) {
    return 0;
  } else {
    ModelPicture model;
    model.ice = true;
    model.extendTo(width, rows);
    std::uint64_t cell = 0;
    for (const Run& run : *runs) {
      for (std::uint64_t n = 0; n < run.count && cell < kept; ++n, ++cell) {
        model.put(cell % width, cell / width, run.character, run.attribute);
      }
    }
    expected = model.finish(options);
  }
  requireAgreement(Format::kIdf, problem, screen, expected);
  if (expected) {
    require(screen.palette.has_value() && screen.font.has_value(), "a palette and a font are kept");
    require(std::string(screen.font->bitmaps.begin(), screen.font->bitmaps.end()) == font,
            "the font is the file's");
    require(std::string(screen.palette->levels.begin(), screen.palette->levels.end()) ==
                bytes.substr(sauce.pictureEnd - 48, 48),
            "the palette is the file's");
    requireRoundTrip(Format::kXbin, screen);
  }
  return 0;
}
