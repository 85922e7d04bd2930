#include "formats/png_format.hpp"

#include <ansilove.h>
#include <gd.h>

#include "formats/cell_bytes.hpp"
#include "formats/xbin_format.hpp"
#include "io/shared_library.hpp"

namespace {

constexpr int kGlyphWidth = 9;
// The widest picture libansilove draws: its width in columns is a 16-bit signed number.
constexpr std::uint32_t kMostColumns = 32767;

// The functions of libansilove and libgd that draw the picture, from the libraries opened now.
struct Renderer {
  SharedLibrary ansilove{CELLPACK_ANSILOVE_SONAME};
  SharedLibrary gd{CELLPACK_GD_SONAME};
  decltype(&ansilove_init) init = ansilove.function<decltype(&ansilove_init)>("ansilove_init");
  decltype(&ansilove_binary) binary =
      ansilove.function<decltype(&ansilove_binary)>("ansilove_binary");
  decltype(&ansilove_xbin) xbin = ansilove.function<decltype(&ansilove_xbin)>("ansilove_xbin");
  decltype(&ansilove_error) error = ansilove.function<decltype(&ansilove_error)>("ansilove_error");
  decltype(&ansilove_clean) clean = ansilove.function<decltype(&ansilove_clean)>("ansilove_clean");
  decltype(&gdImageCreateFromPngPtr) readPng =
      gd.function<decltype(&gdImageCreateFromPngPtr)>("gdImageCreateFromPngPtr");
  decltype(&gdImageCreate) create = gd.function<decltype(&gdImageCreate)>("gdImageCreate");
  decltype(&gdImagePaletteCopy) copyPalette =
      gd.function<decltype(&gdImagePaletteCopy)>("gdImagePaletteCopy");
  decltype(&gdImageCopyResized) copyResized =
      gd.function<decltype(&gdImageCopyResized)>("gdImageCopyResized");
  decltype(&gdImagePngPtr) writePng = gd.function<decltype(&gdImagePngPtr)>("gdImagePngPtr");
  decltype(&gdImageDestroy) destroy = gd.function<decltype(&gdImageDestroy)>("gdImageDestroy");
  decltype(&gdFree) free = gd.function<decltype(&gdFree)>("gdFree");

  // "" when every function is there, else why not.
  [[nodiscard]] std::string missing() const {
    const bool all = init != nullptr && binary != nullptr && xbin != nullptr && error != nullptr &&
                     clean != nullptr && readPng != nullptr && create != nullptr &&
                     copyPalette != nullptr && copyResized != nullptr && writePng != nullptr &&
                     destroy != nullptr && free != nullptr;
    if (all) {
      return {};
    }
    return "cannot load the PNG renderer: " +
           (ansilove.failure().empty() ? gd.failure() : ansilove.failure());
  }
};

// The picture drawn by libansilove with each pixel doubled across, as 40-column text modes
// show it, as PNG bytes; or "" when libgd fails.
std::string widened(const Renderer& renderer, const ansilove_png& drawnPng) {
  gdImagePtr drawn = renderer.readPng(drawnPng.length, drawnPng.buffer);
  if (drawn == nullptr) {
    return {};
  }
  std::string png;
  const int width = gdImageSX(drawn);
  const int height = gdImageSY(drawn);
  gdImagePtr wide = renderer.create(2 * width, height);
  if (wide != nullptr) {
    renderer.copyPalette(wide, drawn);
    renderer.copyResized(wide, drawn, 0, 0, 0, 0, 2 * width, height, width, height);
    int size = 0;
    if (void* bytes = renderer.writePng(wide, &size); bytes != nullptr) {
      png.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
      renderer.free(bytes);
    }
    renderer.destroy(wide);
  }
  renderer.destroy(drawn);
  return png;
}

}  // namespace

bool writePng(const Screen& screen, std::string* bytes, std::string* error) {
  if (screen.size.columns > kMostColumns) {
    *error = "a PNG picture is drawn at most 32767 columns wide";
    return false;
  }
  const Renderer renderer;
  if (*error = renderer.missing(); !error->empty()) {
    return false;
  }
  Screen still = screen;
  if (!screen.iceColors) {
    // Blinking text's still picture: the background of bits 4-6, bit 7 set aside.
    for (std::size_t at = 1; at < still.cells.size(); at += 2) {
      still.cells[at] = static_cast<std::uint8_t>(still.cells[at] & 0x7FU);
    }
  }
  // A palette or font of the picture's own is drawn from an XBin file, which carries them.
  const bool ownLook = screen.palette || screen.font;
  std::string input;
  if (ownLook && !writeXbin(still, &input, error)) {
    return false;
  }
  if (!ownLook) {
    input = cellBytes(still);
  }
  ansilove_ctx context{};
  ansilove_options options{};
  if (renderer.init(&context, &options) != 0) {
    *error = "libansilove could not start";
    return false;
  }
  // The 8 x 8 font of the 43- and 50-row text modes; the VGA's 9 x 16 font for the rest.
  const bool tallMode = screen.size == ScreenSize{80, 43} || screen.size == ScreenSize{80, 50};
  options.font = tallMode ? ANSILOVE_FONT_CP437_80x50 : ANSILOVE_FONT_CP437;
  options.bits = kGlyphWidth;
  options.columns = static_cast<std::int16_t>(screen.size.columns);
  options.icecolors = screen.iceColors;
  // Rendered from memory: libansilove must not unmap or free what it did not map.
  context.buffer = reinterpret_cast<std::uint8_t*>(input.data());
  context.length = input.size();
  context.maplen = 0;
  const int drawn = ownLook ? renderer.xbin(&context, &options) : renderer.binary(&context, &options);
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
  return error->empty();
}
