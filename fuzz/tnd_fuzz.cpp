// libFuzzer target for cellconv's TundraDraw reader: commands cut short, cursor moves anywhere,
// 24-bit colours; held to a plain reading that takes the whole stream into a map, each colour
// the nearest of the 16 worked out its own way, and to the note on approximated colours.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "screen_model.hpp"
#include "vga_model.hpp"

namespace {

// An empty `screen` means the model refused the stream or found nothing drawn in it. The two
// colour fields are compared with the note only when `screen` is set, so an early return may leave
// them half counted.
struct Reading {
  std::optional<Screen> screen;
  std::set<std::uint32_t> colours;  // every 24-bit colour the stream gives
  std::size_t approximated = 0;     // those that are none of the 16
};

// Reads four bytes, most significant first: 00 00 01 02 gives 258. The caller must already know
// that all four are there. The 64-bit result leaves room to count rows past the largest 32-bit
// one.
std::uint64_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8U | static_cast<std::uint8_t>(bytes[at + i]);
  }
  return value;
}

Reading readModel(const std::string& bytes, const ConversionOptions& options) {
  Reading reading;
  if (bytes.size() < 9 || bytes.compare(0, 9, "\x18TUNDRA24") != 0) {
    return reading;
  }
  const ModelSauce sauce = modelSauce(bytes);
  const bool character = sauce.present && sauce.dataType == 1;
  std::uint64_t width = 80;
  if (options.columns) {
    width = *options.columns;
  } else if (character && sauce.width != 0) {
    width = sauce.width;
  }
  ModelPicture model;
  model.ice = character && sauce.ice;
  model.extendTo(width, 0);
  const std::string stream = bytes.substr(9, sauce.pictureEnd - 9);
  unsigned foreground = 7;
  unsigned background = 0;
  std::uint64_t column = 0;
  std::uint64_t row = 0;
  bool drawn = false;
  const auto colourAt = [&](std::size_t at) {
    const Colour colour{static_cast<std::uint8_t>(stream[at + 1]),
                        static_cast<std::uint8_t>(stream[at + 2]),
                        static_cast<std::uint8_t>(stream[at + 3])};
    const unsigned nearest = nearestOf(colour, 16);
    const Colour vga = vgaColour(nearest);
    const auto rgb = static_cast<std::uint32_t>(colour.red << 16 | colour.green << 8 | colour.blue);
    // `insert` reports true only for a colour not met before, so a colour used in many cells is
    // counted as approximated once.
    if (reading.colours.insert(rgb).second &&
        (vga.red != colour.red || vga.green != colour.green || vga.blue != colour.blue)) {
      ++reading.approximated;
    }
    return nearest;
  };
  std::size_t at = 0;
  while (at < stream.size()) {
    const auto byte = static_cast<std::uint8_t>(stream[at]);
    // A position is 1 + 4 + 4 bytes, a character with one colour 1 + 1 + 4, and with both colours
    // 1 + 1 + 4 + 4. Any other byte stands alone as the character to draw. A colour takes four
    // bytes, of which `colourAt` skips the first.
    const std::size_t length = byte == 1 ? 9 : byte == 2 || byte == 4 ? 6 : byte == 6 ? 10 : 1;
    if (at + length > stream.size()) {
      return reading;  // cut short
    }
    if (byte == 1) {
      row = bigEndian(stream, at + 1);
      column = bigEndian(stream, at + 5);
      // Only the column has a bound; the row may be any 32-bit number. A move draws nothing, so a
      // stream of moves alone gives no screen.
      if (column >= width) {
        return reading;  // beyond the width
      }
      at += length;
      continue;
    }
    // A lone byte is drawn in the colours that earlier commands left set, at first 7 on 0.
    std::uint8_t drawnCharacter = byte;
    if (length > 1) {
      drawnCharacter = static_cast<std::uint8_t>(stream[at + 1]);
      if (byte == 2 || byte == 6) {
        foreground = colourAt(at + 2);
      }
      if (byte == 4) {
        background = colourAt(at + 2);
      }
      if (byte == 6) {
        background = colourAt(at + 6);
      }
    }
    model.put(column, row, drawnCharacter,
              static_cast<std::uint8_t>(foreground | background << 4U));
    // One background of 8 or more turns `ice` on for the whole picture, and nothing turns it off
    // again.
    model.ice = model.ice || background >= 8;
    drawn = true;
    if (++column == width) {
      column = 0;
      ++row;
    }
    if (!options.window() && model.mostCells > kLargestPictureCells) {
      return reading;  // too large to read whole
    }
    at += length;
  }
  if (drawn) {
    reading.screen = model.finish(options);
  }
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ConversionOptions options = optionsFrom(bytes);
  const auto [problem, screen] = readThroughCellconv(Format::kTnd, bytes, options);
  const Reading expected = readModel(bytes, options);
  requireAgreement(Format::kTnd, problem, screen, expected.screen);
  if (expected.screen) {
    require(screen.notes.size() == (expected.approximated != 0 ? 1U : 0U),
            "a note when any colour was approximated, and only then");
    // The leading ": " keeps a count of 3 from matching inside 13, and the text stops at "colour"
    // so that it matches the plural too.
    const std::string counts = ": " + std::to_string(expected.colours.size()) + " distinct colour";
    require(screen.notes.empty() || screen.notes[0].find(counts) != std::string::npos,
            "the note counts the distinct colours");
  }
  return 0;
}
