// libFuzzer target for cellconv's BIN reader: whatever the bytes, it gives the window that a
// plain reading of the whole file gives, or refuses exactly where that reading does; and what
// it accepts, written as BIN, reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "screen_model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ConversionOptions options = optionsFrom(bytes);
  const auto [problem, screen] = readThroughCellconv(Format::kBin, bytes, options);

  const ModelSauce sauce = modelSauce(bytes);
  std::size_t end = sauce.pictureEnd;
  std::uint64_t width = 0;
  ModelPicture model;
  if (!sauce.present && end % 2 == 1 && bytes[end - 1] == '\x1a') {
    --end;
  }
  // The user's width, else SAUCE's, else 40 for a 40 x 25 screen's bytes and 80 for others.
  if (sauce.present && sauce.dataType == 5) {
    width = 2U * sauce.fileType;
    model.ice = sauce.ice;
  } else {
    width = end == 2000 ? 40 : 80;
  }
  width = options.columns.value_or(width);
  std::optional<Screen> expected;
  // Refused: a file of no cells at all, and one whose bytes are no whole number of cells.
  if (end != 0 && width != 0 && end % 2 == 0) {
    model.extendTo(width, (end / 2 + width - 1) / width);
    for (std::size_t cell = 0; cell < end / 2; ++cell) {
      model.put(cell % width, cell / width, static_cast<std::uint8_t>(bytes[2 * cell]),
                static_cast<std::uint8_t>(bytes[2 * cell + 1]));
    }
    expected = model.finish(options);
  }
  requireAgreement(Format::kBin, problem, screen, expected);
  return 0;
}
