#include "formats/display/png_format.hpp"

#include <ansilove.h>
#include <gd.h>

#include <array>
#include <string_view>
#include <utility>

#include "formats/art/xbin_format.hpp"
#include "formats/display/png_size.hpp"
#include "formats/picture/gd_library.hpp"
#include "formats/screen/cell_bytes.hpp"
#include "formats/screen/vga_palette.hpp"
#include "io/shared_library.hpp"

namespace {

// PNG's numbers are 4 bytes, most significant first.
std::uint32_t readBigEndian(const char* bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8U | static_cast<std::uint8_t>(bytes[i]);
  }
  return value;
}

void putBigEndian(char* into, std::uint32_t value) {
  for (std::size_t i = 4; i-- > 0;) {
    into[i] = static_cast<char>(value & 0xFFU);
    value >>= 8U;
  }
}

// The CRC-32 that ends a PNG chunk, of its type and data.
std::uint32_t chunkCrc(const char* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (std::size_t at = 0; at < size; ++at) {
    crc ^= static_cast<std::uint8_t>(bytes[at]);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1U) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
  }
  return ~crc;
}

// Gives each of the VGA's colours in the PNG's palette (its PLTE chunk) the picture's own:
// a palette changes the colours only, and the picture is drawn as it is without one. Levels
// of 0-63 become 0-255 as libansilove makes them of an XBin palette (and a level past 63 as it
// does, cut to 8 bits). False when the PNG has no palette to change.
bool recoloured(const Palette& palette, std::string* png) {
  constexpr std::size_t kSignatureSize = 8;
  for (std::size_t at = kSignatureSize; at + 12 <= png->size();) {
    const std::uint32_t length = readBigEndian(png->data() + at);
    if (length > png->size() - at - 12) {
      return false;
    }
    char* type = png->data() + at + 4;
    if (std::string_view(type, 4) == "PLTE") {
      auto* entries = reinterpret_cast<std::uint8_t*>(type + 4);
      for (std::size_t entry = 0; entry + 3 <= length; entry += 3) {
        for (std::size_t colour = 0; colour < kVgaPalette.size(); ++colour) {
          const Rgb& vga = kVgaPalette[colour];
          if (entries[entry] == vga.red && entries[entry + 1] == vga.green &&
              entries[entry + 2] == vga.blue) {
            for (std::size_t channel = 0; channel < 3; ++channel) {
              const unsigned level = palette.levels[3 * colour + channel];
              entries[entry + channel] =
                  static_cast<std::uint8_t>((level << 2U | level >> 4U) & 0xFFU);
            }
            break;
          }
        }
      }
      putBigEndian(type + 4 + length, chunkCrc(type, 4 + std::size_t{length}));
      return true;
    }
    at += 12 + std::size_t{length};
  }
  return false;
}

// The functions of libansilove that draw the picture, from the library opened now, and libgd's.
struct Renderer {
  SharedLibrary ansilove{CELLPACK_ANSILOVE_SONAME};
  decltype(&ansilove_init) init = ansilove.function<decltype(&ansilove_init)>("ansilove_init");
  decltype(&ansilove_binary) binary =
      ansilove.function<decltype(&ansilove_binary)>("ansilove_binary");
  decltype(&ansilove_xbin) xbin = ansilove.function<decltype(&ansilove_xbin)>("ansilove_xbin");
  decltype(&ansilove_error) error = ansilove.function<decltype(&ansilove_error)>("ansilove_error");
  decltype(&ansilove_clean) clean = ansilove.function<decltype(&ansilove_clean)>("ansilove_clean");
  std::string gdFailure;
  const GdLibrary* gd = openGd(&gdFailure);

  // "" when every function is there, else why not.
  [[nodiscard]] std::string missing() const {
    const bool all = init != nullptr && binary != nullptr && xbin != nullptr && error != nullptr &&
                     clean != nullptr && gd != nullptr;
    if (all) {
      return {};
    }
    return "cannot load the PNG renderer: " +
           (ansilove.failure().empty() ? gdFailure : ansilove.failure());
  }
};

// The picture drawn by libansilove with each pixel doubled across, as 40-column text modes
// show it, as PNG bytes; or "" when libgd fails.
std::string widened(const Renderer& renderer, const ansilove_png& drawnPng) {
  const GdLibrary& gd = *renderer.gd;
  gdImagePtr drawn = gd.readPng(drawnPng.length, drawnPng.buffer);
  if (drawn == nullptr) {
    return {};
  }
  std::string png;
  const int width = gdImageSX(drawn);
  const int height = gdImageSY(drawn);
  gdImagePtr wide = gd.create(2 * width, height);
  if (wide != nullptr) {
    gd.copyPalette(wide, drawn);
    gd.copyResized(wide, drawn, 0, 0, 0, 0, 2 * width, height, width, height);
    int size = 0;
    if (void* bytes = gd.writePng(wide, &size); bytes != nullptr) {
      png.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
      gd.free(bytes);
    }
    gd.destroy(wide);
  }
  gd.destroy(drawn);
  return png;
}

}  // namespace

bool writePng(const Screen& screen, std::string* bytes, std::string* error) {
  if (std::string problem = whyNoPng(screen); !problem.empty()) {
    *error = std::move(problem);
    return false;
  }
  const Renderer renderer;
  if (*error = renderer.missing(); !error->empty()) {
    return false;
  }
  // A font of the picture's own is drawn from an XBin file, which carries it (and the palette,
  // if any); other pictures as BIN, in the text mode's font.
  std::string input;
  if (screen.font) {
    if (!writeXbin(screen, &input, error)) {
      return false;
    }
  } else {
    input = cellBytes(screen);
  }
  if (!screen.iceColors) {
    // Blinking text's still picture: the background of bits 4-6, bit 7 set aside.
    const std::size_t cellsStart = screen.font ? xbinCellsStart(screen) : 0;
    const std::size_t cellsEnd = cellsStart + screen.cells.size();
    for (std::size_t at = cellsStart + 1; at < cellsEnd; at += 2) {
      input[at] = static_cast<char>(input[at] & 0x7F);
    }
  }
  ansilove_ctx context{};
  ansilove_options options{};
  if (renderer.init(&context, &options) != 0) {
    *error = "libansilove could not start";
    return false;
  }
  options.font = drawnInTallMode(screen) ? ANSILOVE_FONT_CP437_80x50 : ANSILOVE_FONT_CP437;
  options.bits = kVgaGlyphWidth;
  options.columns = static_cast<std::int16_t>(screen.size.columns);
  options.icecolors = screen.iceColors;
  // Rendered from memory: libansilove must not unmap or free what it did not map.
  context.buffer = reinterpret_cast<std::uint8_t*>(input.data());
  context.length = input.size();
  context.maplen = 0;
  const int drawn =
      screen.font ? renderer.xbin(&context, &options) : renderer.binary(&context, &options);
  if (drawn != 0) {
    *error = std::string("libansilove could not draw the screen: ") + renderer.error(&context);
  } else if (screen.size.columns == 40) {
    // 40-column text modes show each pixel twice across.
    if (*bytes = widened(renderer, context.png); bytes->empty()) {
      *error = "libgd could not widen the picture";
    }
  } else {
    bytes->assign(reinterpret_cast<const char*>(context.png.buffer),
                  static_cast<std::size_t>(context.png.length));
  }
  context.buffer = nullptr;
  renderer.clean(&context);
  if (error->empty() && screen.palette && !screen.font && !recoloured(*screen.palette, bytes)) {
    *error = "libansilove drew a PNG without a palette, which the picture's cannot replace";
  }
  return error->empty();
}
