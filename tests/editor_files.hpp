// ArtWorx (.adf) and iCE Draw (.idf) files built byte by byte from their layouts, for the
// format tests: every palette entry and glyph told apart from the others.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Cell = std::pair<std::uint8_t, std::uint8_t>;  // character, attribute

// Palette entry e's red, green and blue are (e, e + 1, 63 - e) mod 64.
inline std::string levelsOfEntries(int entries) {
  std::string levels;
  for (int entry = 0; entry < entries; ++entry) {
    for (const int level : {entry, entry + 1, 63 - entry}) {
      levels += static_cast<char>(level % 64);
    }
  }
  return levels;
}

// An 8 x 16 font whose glyph g has every row g, so that glyphs 0 (a NUL) alone is empty; the
// space, like the others, is drawn unless `emptySpace`.
inline std::string fontOfGlyphs(bool emptySpace) {
  std::string font;
  for (int glyph = 0; glyph < 256; ++glyph) {
    font += std::string(16, static_cast<char>(emptySpace && glyph == ' ' ? 0 : glyph));
  }
  return font;
}

inline std::string cellBytesOf(const std::vector<Cell>& cells) {
  std::string bytes;
  for (const auto& [character, attribute] : cells) {
    bytes += static_cast<char>(character);
    bytes += static_cast<char>(attribute);
  }
  return bytes;
}

// The version byte, 64 palette entries, the font, then the cells as given.
inline std::string adfFile(const std::string& cells, char version = 1) {
  return std::string(1, version) + levelsOfEntries(64) + fontOfGlyphs(true) + cells;
}

// The header of a drawing from (0, 0) to (x2, y2), 16 bits each, least significant first.
inline std::string idfHeader(unsigned x2, unsigned y2, const char* version = "1.4") {
  std::string header = std::string("\x04") + version + std::string(4, '\0');
  for (const unsigned value : {x2, y2}) {
    header += static_cast<char>(value & 0xFF);
    header += static_cast<char>(value >> 8);
  }
  return header;
}

// A run: the word 1, the count, then the cell it repeats.
inline std::string idfRun(unsigned count, std::uint8_t character, std::uint8_t attribute) {
  return std::string("\x01\x00", 2) + static_cast<char>(count & 0xFF) +
         static_cast<char>(count >> 8) + static_cast<char>(character) +
         static_cast<char>(attribute);
}

// The header, the cells as given, the font (its space empty unless `drawnSpace`), and 16
// palette entries.
inline std::string idfFile(const std::string& header, const std::string& cells,
                           bool drawnSpace = false) {
  return header + cells + fontOfGlyphs(!drawnSpace) + levelsOfEntries(16);
}
