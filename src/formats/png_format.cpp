#include "formats/png_format.hpp"

#ifdef CELLPACK_HAVE_ANSILOVE

#include <ansilove.h>
#include <gd.h>

#include <memory>

#include "formats/bin_format.hpp"

namespace {

constexpr int kGlyphWidth = 9;
constexpr int kGlyphHeight = 16;
constexpr int kRenderedWidth = kScreenColumns * kGlyphWidth;
constexpr int kWidth = 2 * kRenderedWidth;  // 40-column modes double each pixel across
constexpr int kHeight = kScreenRows * kGlyphHeight;

struct ImageDeleter {
  void operator()(gdImage* image) const { gdImageDestroy(image); }
};
using Image = std::unique_ptr<gdImage, ImageDeleter>;

}  // namespace

std::string writePng(const Screen& screen, std::string& problem) {
  std::string bin = cellBytes(screen.cells);
  if (!screen.iceColors) {
    // Blinking text's still picture: the background of bits 4-6, bit 7 set aside.
    for (std::size_t at = 1; at < bin.size(); at += 2) {
      bin[at] = static_cast<char>(bin[at] & 0x7F);
    }
  }
  ansilove_ctx context{};
  ansilove_options options{};
  if (ansilove_init(&context, &options) != 0) {
    problem = "libansilove could not start";
    return {};
  }
  options.font = ANSILOVE_FONT_CP437;
  options.bits = kGlyphWidth;
  options.columns = kScreenColumns;
  options.icecolors = screen.iceColors;
  // Rendered from memory: libansilove must not unmap or free what it did not map.
  context.buffer = reinterpret_cast<std::uint8_t*>(bin.data());
  context.length = bin.size();
  context.maplen = 0;
  std::string png;
  if (ansilove_binary(&context, &options) != 0) {
    problem = std::string("libansilove could not draw the screen: ") + ansilove_error(&context);
  } else {
    const Image drawn(gdImageCreateFromPngPtr(context.png.length, context.png.buffer));
    const Image wide(drawn ? gdImageCreate(kWidth, kHeight) : nullptr);
    int size = 0;
    void* bytes = nullptr;
    if (wide && gdImageSX(drawn.get()) == kRenderedWidth && gdImageSY(drawn.get()) == kHeight) {
      gdImagePaletteCopy(wide.get(), drawn.get());
      gdImageCopyResized(wide.get(), drawn.get(), 0, 0, 0, 0, kWidth, kHeight, kRenderedWidth,
                         kHeight);
      bytes = gdImagePngPtr(wide.get(), &size);
    }
    if (bytes == nullptr) {
      problem = "libgd could not widen the picture to 720 x 400";
    } else {
      png.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
      gdFree(bytes);
    }
  }
  context.buffer = nullptr;
  ansilove_clean(&context);
  return png;
}

#else

std::string writePng(const Screen& /*screen*/, std::string& problem) {
  problem = "this build cannot write PNG: it has no libansilove (the Windows build has none)";
  return {};
}

#endif
