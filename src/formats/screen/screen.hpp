// A screen as the converter moves it between formats: a grid of cells of any size, each a
// character byte and an attribute byte, with what travels with them in text-art files: whether
// attribute bit 7 means a bright background ("iCE colours") rather than blinking text, a
// palette, a font, and the SAUCE record's words about the picture.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ScreenSize {
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;

  [[nodiscard]] std::uint64_t cells() const { return std::uint64_t{columns} * rows; }
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The PC's text screens, smallest first: 40 x 25 (WIDTH 40), 80 x 25 (WIDTH 80, the default),
// 80 x 43 (EGA) and 80 x 50 (VGA). The cell values, the DATA listing and a BSAVE image of video
// memory hold exactly these.
inline constexpr std::array<ScreenSize, 4> kTextScreens{{{40, 25}, {80, 25}, {80, 43}, {80, 50}}};

// "40 x 25, 80 x 25, 80 x 43 or 80 x 50", for messages.
inline constexpr const char* kTextScreenNames = "40 x 25, 80 x 25, 80 x 43 or 80 x 50";

inline bool isTextScreen(ScreenSize size) {
  return std::find(kTextScreens.begin(), kTextScreens.end(), size) != kTextScreens.end();
}

// The smallest text screen that holds a picture of `size` in its top-left corner, or nothing
// when the picture is larger than every one.
inline std::optional<ScreenSize> smallestTextScreenHolding(ScreenSize size) {
  const auto* holder = std::find_if(kTextScreens.begin(), kTextScreens.end(), [size](ScreenSize text) {
    return size.columns <= text.columns && size.rows <= text.rows;
  });
  return holder != kTextScreens.end() ? std::optional(*holder) : std::nullopt;
}

// The largest picture read whole: 80 columns by 50,000 rows, beyond the longest art.
inline constexpr std::uint64_t kLargestPictureCells = 4'000'000;

// Where nothing has been drawn: a space, light grey on black.
inline constexpr std::uint8_t kBlankCharacter = ' ';
inline constexpr std::uint8_t kBlankAttribute = 0x07;

// The 16 colours of a palette as XBin and the VGA hold them: red, green and blue, 0-63 each.
struct Palette {
  std::array<std::uint8_t, 48> levels{};
  friend bool operator==(const Palette&, const Palette&) = default;
};

// A font of 256 or 512 characters, `height` bytes of 8 pixels each a character.
struct Font {
  std::uint8_t height = 16;
  std::uint16_t characters = 256;
  std::vector<std::uint8_t> bitmaps;  // characters x height bytes
  friend bool operator==(const Font&, const Font&) = default;
};

// What a SAUCE record says of a picture in words. Each is kept as the file has it, without the
// padding; the date is CCYYMMDD.
struct SauceText {
  std::string title;
  std::string author;
  std::string group;
  std::string date;
  std::vector<std::string> comments;

  // No words: a date alone says nothing of the picture worth a record of its own.
  [[nodiscard]] bool empty() const {
    return title.empty() && author.empty() && group.empty() && comments.empty();
  }
  friend bool operator==(const SauceText&, const SauceText&) = default;
};

struct Screen {
  ScreenSize size{40, 25};
  // Two bytes a cell, the character then the attribute, row after row: as video memory, BIN
  // and XBin hold them.
  std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(2000, 0);
  bool iceColors = false;
  std::optional<Palette> palette;
  std::optional<Font> font;
  SauceText sauce;
  // How it was read: the width the reader guessed for want of one in the file, else 0.
  std::uint32_t guessedWidth = 0;
  // How it was read: from a packed listing (packed_listing.hpp) rather than a hex one.
  bool packedListing = false;
  // How it was read: lines for the user, such as colours approximated (Picture::addNote).
  std::vector<std::string> notes;
  // How it was read: the text encoding of an input that may come in either, else "".
  std::string encoding;
  // How it was read: what --info tells of it beyond the rest, as a name and its value (such
  // as the characters with no code page 437 form).
  std::vector<std::pair<std::string, std::string>> details;
  // How it was read: only to be described (--info), and too large to convert: the picture's
  // rows, `size.columns` wide, of which `cells` holds none. Else 0.
  std::uint64_t tooLargeRows = 0;

  [[nodiscard]] std::uint8_t character(std::uint32_t column, std::uint32_t row) const {
    return cells[2 * (std::size_t{row} * size.columns + column)];
  }
  [[nodiscard]] std::uint8_t attribute(std::uint32_t column, std::uint32_t row) const {
    return cells[2 * (std::size_t{row} * size.columns + column) + 1];
  }

  // A blank screen of this size: spaces, light grey on black.
  static Screen blank(ScreenSize size);
};

inline Screen Screen::blank(ScreenSize size) {
  Screen screen;
  screen.size = size;
  screen.cells.assign(2 * static_cast<std::size_t>(size.cells()), kBlankCharacter);
  for (std::size_t at = 1; at < screen.cells.size(); at += 2) {
    screen.cells[at] = kBlankAttribute;
  }
  return screen;
}
