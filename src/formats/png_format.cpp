#include "formats/png_format.hpp"

#include <ansilove.h>
#include <gd.h>

#include "formats/cell_bytes.hpp"
#include "io/shared_library.hpp"

namespace {

constexpr int kGlyphWidth = 9;
constexpr int kGlyphHeight = 16;
constexpr int kRenderedWidth = kScreenColumns * kGlyphWidth;
constexpr int kWidth = 2 * kRenderedWidth;  // 40-column modes double each pixel across
constexpr int kHeight = kScreenRows * kGlyphHeight;

// The functions of libansilove and libgd that draw the picture, from the libraries opened now.
struct Renderer {
  SharedLibrary ansilove{CELLPACK_ANSILOVE_SONAME};
  SharedLibrary gd{CELLPACK_GD_SONAME};
  decltype(&ansilove_init) init = ansilove.function<decltype(&ansilove_init)>("ansilove_init");
  decltype(&ansilove_binary) binary =
      ansilove.function<decltype(&ansilove_binary)>("ansilove_binary");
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
    const bool all = init != nullptr && binary != nullptr && error != nullptr &&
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

// The 360 x 400 picture widened to 720 x 400, as PNG bytes, or "" when libgd fails.
std::string widened(const Renderer& renderer, const ansilove_png& drawnPng) {
  gdImagePtr drawn = renderer.readPng(drawnPng.length, drawnPng.buffer);
  if (drawn == nullptr) {
    return {};
  }
  std::string png;
  gdImagePtr wide = renderer.create(kWidth, kHeight);
  if (wide != nullptr && gdImageSX(drawn) == kRenderedWidth && gdImageSY(drawn) == kHeight) {
    renderer.copyPalette(wide, drawn);
    renderer.copyResized(wide, drawn, 0, 0, 0, 0, kWidth, kHeight, kRenderedWidth, kHeight);
    int size = 0;
    if (void* bytes = renderer.writePng(wide, &size); bytes != nullptr) {
      png.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
      renderer.free(bytes);
    }
  }
  if (wide != nullptr) {
    renderer.destroy(wide);
  }
  renderer.destroy(drawn);
  return png;
}

}  // namespace

bool writePng(const Screen& screen, std::string* bytes, std::string* error) {
  const Renderer renderer;
  if (*error = renderer.missing(); !error->empty()) {
    return false;
  }
  std::string bin = cellBytes(screen.cells);
  if (!screen.iceColors) {
    // Blinking text's still picture: the background of bits 4-6, bit 7 set aside.
    for (std::size_t at = 1; at < bin.size(); at += 2) {
      bin[at] = static_cast<char>(bin[at] & 0x7F);
    }
  }
  ansilove_ctx context{};
  ansilove_options options{};
  if (renderer.init(&context, &options) != 0) {
    *error = "libansilove could not start";
    return false;
  }
  options.font = ANSILOVE_FONT_CP437;
  options.bits = kGlyphWidth;
  options.columns = kScreenColumns;
  options.icecolors = screen.iceColors;
  // Rendered from memory: libansilove must not unmap or free what it did not map.
  context.buffer = reinterpret_cast<std::uint8_t*>(bin.data());
  context.length = bin.size();
  context.maplen = 0;
  if (renderer.binary(&context, &options) != 0) {
    *error = std::string("libansilove could not draw the screen: ") + renderer.error(&context);
  } else if (*bytes = widened(renderer, context.png); bytes->empty()) {
    *error = "libgd could not widen the picture to 720 x 400";
  }
  context.buffer = nullptr;
  renderer.clean(&context);
  return error->empty();
}
