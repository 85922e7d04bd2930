// libFuzzer target for cellconv's ArtWorx reader: held to a plain reading of the whole file
// (version, 64 palette entries, font, cells 80 a row, SAUCE), its palette and font too; and
// what it accepts, written as XBin, reads back the same.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "screen_model.hpp"

namespace {

constexpr std::size_t kCellsStart = 1 + 192 + 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ConversionOptions options = optionsFrom(bytes);
  const auto [problem, screen] = readThroughCellconv(Format::kAdf, bytes, options);

  const ModelSauce sauce = modelSauce(bytes);
  std::size_t end = sauce.pictureEnd;
  if (!sauce.present && end > kCellsStart && (end - kCellsStart) % 2 == 1 &&
      bytes[end - 1] == '\x1a') {
    --end;  // the end-of-file mark
  }
  std::optional<Screen> expected;
  if (end > kCellsStart && bytes[0] == 1 && (end - kCellsStart) % 2 == 0) {
    ModelPicture model;
    model.ice = true;
    const std::size_t cells = (end - kCellsStart) / 2;
    model.extendTo(80, (cells + 79) / 80);
    for (std::size_t cell = 0; cell < cells; ++cell) {
      model.put(cell % 80, cell / 80, static_cast<std::uint8_t>(bytes[kCellsStart + 2 * cell]),
                static_cast<std::uint8_t>(bytes[kCellsStart + 2 * cell + 1]));
    }
    expected = model.finish(options);
  }
  requireAgreement(Format::kAdf, problem, screen, expected);
  if (!expected) {
    return 0;
  }
  // The text colours are entries 0-5, 20, 7 and 56-63 of the 64; the font follows them.
  constexpr std::array<std::size_t, 16> entries{0,  1,  2,  3,  4,  5,  20, 7,
                                                56, 57, 58, 59, 60, 61, 62, 63};
  require(screen.palette.has_value() && screen.font.has_value(), "a palette and a font are kept");
  for (std::size_t colour = 0; colour < 16; ++colour) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      require(screen.palette->levels[3 * colour + channel] ==
                  static_cast<std::uint8_t>(bytes[1 + 3 * entries[colour] + channel]),
              "the palette holds the text colours' entries");
    }
  }
  require(std::string(screen.font->bitmaps.begin(), screen.font->bitmaps.end()) ==
              bytes.substr(193, 4096),
          "the font is the file's");
  requireRoundTrip(Format::kXbin, screen);
  return 0;
}
