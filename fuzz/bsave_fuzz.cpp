// libFuzzer target for cellconv's BSAVE reader, held to a plain reading of the whole file; what
// it accepts, written as BSAVE, reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "screen_model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ConversionOptions options = optionsFrom(bytes);
  const auto [problem, screen] = readThroughCellconv(Format::kBsave, bytes, options);

  std::optional<Screen> expected;
  // A text page (segment B800 or B000) saved from its start (offset 0), of at least one cell,
  // whole, whose size is known: from --size, else from its length if that is a text screen's,
  // else from --columns.
  if (bytes.size() >= 7 && bytes[0] == '\xfd' &&
      (littleEndian(bytes, 1, 2) == 0xB800 || littleEndian(bytes, 1, 2) == 0xB000) &&
      littleEndian(bytes, 3, 2) == 0 &&
      littleEndian(bytes, 5, 2) >= 2 && 7 + littleEndian(bytes, 5, 2) <= bytes.size()) {
    std::uint64_t cells = littleEndian(bytes, 5, 2) / 2;
    std::uint64_t width = 0;
    if (options.size) {
      width = options.size->columns;
      cells = std::min(cells, options.size->cells());
    } else if (cells == 1000) {
      width = options.columns.value_or(40);
    } else if (cells == 2000 || cells == 3440 || cells == 4000) {
      width = options.columns.value_or(80);
    } else if (options.columns) {
      width = *options.columns;
    }
    if (width != 0) {
      ModelPicture model;
      model.extendTo(width, (cells + width - 1) / width);
      for (std::size_t cell = 0; cell < cells; ++cell) {
        model.put(cell % width, cell / width, static_cast<std::uint8_t>(bytes[7 + 2 * cell]),
                  static_cast<std::uint8_t>(bytes[8 + 2 * cell]));
      }
      expected = model.finish(options);
    }
  }
  requireAgreement(Format::kBsave, problem, screen, expected);
  return 0;
}
