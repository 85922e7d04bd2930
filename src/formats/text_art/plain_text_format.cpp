#include "formats/text_art/plain_text_format.hpp"

#include <algorithm>

#include "formats/text_art/ansi_format.hpp"

bool readPlainText(const InputFile& input, std::optional<std::uint32_t> columns,
                   bool asWideAsItsText, const EncodingChoices& choices, Picture* picture,
                   std::string* error) {
  TextArtLayout layout;
  if (!layTextArt(input, columns, false, picture, &layout, error)) {
    return false;
  }
  std::uint64_t width = layout.width;
  if (asWideAsItsText) {
    // A first reading, into a picture that keeps one cell, learns how far the text reaches;
    // the second wraps where the first did, and keeps only as many columns.
    Picture measure(Window{CellPosition{}, ScreenSize{1, 1}}, false);
    measure.extendTo(layout.width, 0);
    if (!drawAnsiText(input, layout, true, choices, &measure, error)) {
      return false;
    }
    width = std::max<std::uint64_t>(1, measure.columnsUsed());
  }
  picture->extendTo(width, 0);
  return drawAnsiText(input, layout, true, choices, picture, error);
}
