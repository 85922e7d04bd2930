/*
 * Decodes the picture, then takes one of two paths to a text screen. If the pixels read back as an
 * exact screen that agrees with the size and characters asked for, that screen is kept. Otherwise
 * the picture is fitted to the box and FittedRows hands one band of pixels per text row to
 * ClosestScreen, which fills in the cells. Both paths end by attaching the notes and details
 * gathered on the way.
 */
#include "convert/picture_screen.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "convert/closest_screen.hpp"
#include "convert/picture_fit.hpp"
#include "formats/display/png_size.hpp"
#include "formats/picture/picture_format.hpp"
#include "formats/picture/screenshot.hpp"
#include "formats/picture/vga_glyphs.hpp"

namespace {

// 80 columns, as many rows as keep the picture's shape in 9 x 16-pixel cells.
ScreenSize shapeKeeping(const DecodedPicture& picture) {
  constexpr std::uint32_t kColumns = 80;
  constexpr double kBoxWidth = kColumns * kGlyphWidth;
  // The product is worked out in double, so large heights do not overflow. A 1920 x 1080 picture
  // gives 1080 * 720 / 1920 = 405 pixels, and 405 / 16 rounds to 25 rows.
  const double rows = std::round(picture.height() * kBoxWidth / picture.width() / kTallGlyphHeight);
  constexpr std::uint64_t kMostRows = kLargestPictureCells / kColumns;
  // A very wide picture rounds to 0 rows and is raised to 1; a very tall one is cut at the cell
  // limit, and so loses its shape.
  return {kColumns,
          static_cast<std::uint32_t>(std::clamp(rows, 1.0, static_cast<double>(kMostRows)))};
}

std::string sizeText(std::uint32_t width, std::uint32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Every cell of the screen is one of the characters `choice` offers.
bool keepsTo(const Screen& screen, GlyphChoice choice) {
  const std::vector<std::uint8_t> offered = charactersOf(choice);
  // Cells are pairs of character and attribute bytes, so a step of 2 looks at the characters
  // alone.
  for (std::size_t at = 0; at < screen.cells.size(); at += 2) {
    if (std::find(offered.begin(), offered.end(), screen.cells[at]) == offered.end()) {
      return false;
    }
  }
  return true;
}

bool convert(InputFile& input, const ConversionOptions& options, Screen* screen,
             std::string* error) {
  if (options.at) {
    *error =
        "--at takes a part of a screen, and a picture is fitted whole: choose the screen with "
        "--size COLUMNSxROWS alone";
    return false;
  }
  DecodedPicture picture;
  {
    // These strings live only in this block, so the file's bytes are released before the
    // conversion allocates its own buffers. The head is peeked first because the too-large message
    // is made from it.
    std::string head;
    std::string bytes;
    if (!input.peek(InputFile::kLongestLookedAt, &head, error) ||
        !input.readWhole(kMostPictureFileBytes, pictureFileTooLarge(head), &bytes, error) ||
        !decodePicture(bytes, &picture, error)) {
      return false;
    }
  }
  std::vector<std::string> notes;
  const std::string kind(pictureKindName(picture.header().kind));
  if (picture.header().frames > 1) {
    notes.push_back("the GIF picture holds " + std::to_string(picture.header().frames) +
                    " frames: the first is read");
  }
  if (picture.transparent()) {
    notes.emplace_back("its transparent parts are laid over black");
  }
  const VgaGlyphs* tall = vgaGlyphs(kTallGlyphHeight, error);
  if (tall == nullptr) {
    return false;
  }
  // The short glyphs are optional: a failure here stays out of `error`, and the null pointer makes
  // the fitting below fall back to the tall ones.
  std::string ignored;
  const VgaGlyphs* shortGlyphs = vgaGlyphs(kShortGlyphHeight, &ignored);
  std::string how;
  Screen exact;
  // The result goes to a local screen, so a reading turned down for its size or characters leaves
  // `*screen` untouched.
  if (readExactScreen(picture, *tall, shortGlyphs, &exact, &how) &&
      (!options.size || *options.size == exact.size) && keepsTo(exact, options.glyphs)) {
    notes.push_back("read as an exact text screen: " +
                    sizeText(exact.size.columns, exact.size.rows) + " cells of " + how);
    *screen = std::move(exact);
    // The flag can only be added here: an exact reading that already has iCE colours keeps them
    // without the option.
    screen->iceColors = screen->iceColors || options.iceColors;
  } else {
    const ScreenSize size = options.size.value_or(options.textScreenOutput ? ScreenSize{80, 25}
                                                                           : shapeKeeping(picture));
    Screen cells = Screen::blank(size);
    cells.iceColors = options.iceColors;
    const bool shortRows = size == ScreenSize{80, 43} || size == ScreenSize{80, 50};
    const VgaGlyphs* glyphs = shortRows && shortGlyphs != nullptr ? shortGlyphs : tall;
    // 40 columns are drawn at double width, so the box stays as wide as with 80: 40 * 18 = 80 * 9
    // = 720 pixels.
    const std::uint32_t across = size.columns == 40 ? 2 * kGlyphWidth : kGlyphWidth;
    const auto height = static_cast<std::uint32_t>(glyphs->height);
    const PictureFit fit =
        fitPicture(picture.width(), picture.height(), size.columns * across, size.rows * height);
    notes.push_back("screen " + sizeText(size.columns, size.rows) + " cells, " +
                    sizeText(fit.boxWidth, fit.boxHeight) + " pixels; the " + kind + " picture, " +
                    sizeText(picture.width(), picture.height()) + " pixels, fitted to " +
                    sizeText(fit.width, fit.height) + " of them from pixel " +
                    std::to_string(fit.left) + "," + std::to_string(fit.top));
    // The lambda refers to `picture`, which must therefore outlive `rows`.
    FittedRows rows(
        picture.width(), picture.height(),
        [&picture](std::uint32_t y, std::uint8_t* rgb) { picture.row(y, rgb); }, fit);
    ClosestScreenOptions search;
    search.iceColors = options.iceColors;
    search.glyphs = options.glyphs;
    search.carryError = !options.cellByCell;
    ClosestScreen closest(*glyphs, size.columns, across, search);
    // One text row of pixels, reused for each: 3 * 720 * 16 = 34560 bytes for 80 columns of tall
    // glyphs.
    std::vector<std::uint8_t> band(3 * std::size_t{fit.boxWidth} * height);
    for (std::uint32_t row = 0; row < size.rows; ++row) {
      // `next` only moves forward, so it must be called once per text row, from the top down.
      rows.next(height, band.data());
      closest.chooseRow(band.data(), row, &cells);
    }
    *screen = std::move(cells);
  }
  // Set only now, because the move into `*screen` on either path replaces its notes and details
  // too.
  screen->notes = std::move(notes);
  screen->details.emplace_back(
      "picture", kind + ", " + sizeText(picture.width(), picture.height()) + " pixels");
  // Worked out afresh, since the size used above may have been 80 x 25 or that of an exact
  // reading.
  if (!options.size) {
    const ScreenSize kept = shapeKeeping(picture);
    screen->details.emplace_back(
        "screen without --size", sizeText(kept.columns, kept.rows) +
                                     " cells in ANSI, BIN, XBin, PNG and the terminal, which "
                                     "keep its shape; 80 x 25 in values, listings and BSAVE");
  }
  return true;
}

}  // namespace

bool readPictureScreen(InputFile& input, const ConversionOptions& options, Screen* screen,
                       std::string* error) {
  // Running out of memory at any step becomes an ordinary failure with a message; other exceptions
  // pass through.
  try {
    return convert(input, options, screen, error);
  } catch (const std::bad_alloc&) {
    *error = "not enough memory to read the picture";
    return false;
  }
}
