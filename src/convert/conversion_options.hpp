// What the user may say about how an input is read and an output written.
#pragma once

#include <cstdint>
#include <optional>

#include "convert/closest_screen.hpp"
#include "formats/listing/listing_format.hpp"
#include "formats/screen/picture.hpp"
#include "formats/text_art/unicode_text.hpp"

struct ConversionOptions {
  // The picture's width, for the formats that may not carry it (BIN, BSAVE, ANSI, text,
  // PCBoard, Avatar); it wins over a width that a SAUCE record gives.
  std::optional<std::uint32_t> columns;
  // The screen to take from the picture: its size, and its top-left cell. Without either, the
  // whole picture is read.
  std::optional<ScreenSize> size;
  std::optional<CellPosition> at;
  // Bit 7 is a bright background, whatever the input says.
  bool iceColors = false;
  // The listing's first line number, read and written.
  int firstLineNumber = kFirstLineNumber;
  // A listing is written packed (packed_listing.hpp) rather than in hex.
  bool packed = false;
  // A character of UTF-8 text with no code page 437 form is drawn as a look-alike or '?',
  // rather than refused.
  bool replace = false;
  // --encoding: the text of ANSI, text and PCBoard is in this encoding, whatever its content.
  std::optional<TextEncoding> encoding;
  // --info: the input is read to be described, not converted: a picture too large to convert
  // is told by its size, and characters code page 437 lacks are counted, not refused.
  bool describe = false;
  // --glyphs: the characters a picture's screen is made of.
  GlyphChoice glyphs = GlyphChoice::kAll;
  // --cell-by-cell: each cell of a picture's screen the closest on its own, without the pass
  // that weighs the screen as the eye sees it.
  bool cellByCell = false;
  // The output holds only the PC's text screens (values, listing, BSAVE): a picture without
  // --size becomes an 80 x 25 one.
  bool textScreenOutput = false;

  // The window that --size and --at choose (40 x 25 where only --at is given), if any.
  [[nodiscard]] std::optional<Window> window() const {
    if (!size && !at) {
      return std::nullopt;
    }
    return Window{at.value_or(CellPosition{}), size.value_or(ScreenSize{40, 25})};
  }
};
