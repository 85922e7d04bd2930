#include "formats/display/png_size.hpp"

#include "io/fixed_text.hpp"

namespace {

// The glyphs of a font of the picture's own, as libansilove draws XBin.
constexpr std::uint64_t kOwnFontGlyphWidth = 8;
// The widest picture libansilove draws: its width in columns is a 16-bit signed number.
constexpr std::uint32_t kMostColumns = 32767;
// The heights of a font of its own that libansilove draws.
constexpr unsigned kMostFontHeight = 32;

}  // namespace

bool drawnInTallMode(const Screen& screen) {
  return screen.size == ScreenSize{80, 43} || screen.size == ScreenSize{80, 50};
}

PixelSize pngSize(const Screen& screen) {
  const std::uint64_t glyphWidth = screen.font ? kOwnFontGlyphWidth : std::uint64_t{kVgaGlyphWidth};
  const std::uint64_t glyphHeight = screen.font         ? screen.font->height
                                    : drawnInTallMode(screen) ? 8
                                                              : 16;
  // 40-column text modes show each pixel twice across.
  const std::uint64_t across = screen.size.columns == 40 ? 2 : 1;
  return {across * glyphWidth * screen.size.columns, glyphHeight * screen.size.rows};
}

std::string whyNoPng(const Screen& screen) {
  FixedText<200> problem;
  if (screen.size.columns > kMostColumns) {
    problem.appendf("a PNG picture is drawn at most %u columns wide", kMostColumns);
  } else if (screen.font && (screen.font->height == 0 || screen.font->height > kMostFontHeight)) {
    problem.appendf("a PNG picture is drawn in a font 1 to %u pixels high, and the picture's own "
                    "is %u; write .xb to keep it",
                    kMostFontHeight, unsigned{screen.font->height});
  } else if (const PixelSize size = pngSize(screen); size.width * size.height > kMostPngPixels) {
    problem.appendf("a PNG picture holds at most %llu pixels, and this one would be %llu x %llu; "
                    "take a part of it with --size COLUMNSxROWS and --at COLUMN,ROW",
                    static_cast<unsigned long long>(kMostPngPixels),
                    static_cast<unsigned long long>(size.width),
                    static_cast<unsigned long long>(size.height));
  }
  return std::string(problem.view());
}
