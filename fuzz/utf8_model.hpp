// A plain second reading of the rule that tells UTF-8 text art from code page 437, for the fuzz
// targets: the text is decoded whole, each character checked against the ranges Unicode allows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/screen/code_page_437.hpp"
#include "screen_model.hpp"

// The characters of `text`, or nothing when it is not UTF-8.
inline std::optional<std::u32string> modelUtf8(std::string_view text) {
  std::u32string characters;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 1;
    char32_t value = lead;
    char32_t least = 0;  // the least value of this length: below it, an overlong form
    if (lead >= 0xF0) {
      length = 4, value = lead & 0x07U, least = 0x10000;
    } else if (lead >= 0xE0) {
      length = 3, value = lead & 0x0FU, least = 0x800;
    } else if (lead >= 0xC0) {
      length = 2, value = lead & 0x1FU, least = 0x80;
    } else if (lead >= 0x80) {
      return std::nullopt;
    }
    if (lead >= 0xF8 || at + length > text.size()) {
      return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<std::uint8_t>(text[at + i]);
      if ((next & 0xC0U) != 0x80U) {
        return std::nullopt;
      }
      value = value << 6U | (next & 0x3FU);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return std::nullopt;
    }
    characters += value;
    at += length;
  }
  return characters;
}

enum class ModelEncoding { kCodePage437, kUtf8, kBrokenUtf8 };

struct ModelText {
  ModelEncoding encoding = ModelEncoding::kCodePage437;
  std::size_t start = 0;  // past a byte-order mark
  std::size_t end = 0;    // at the Ctrl-Z, the SAUCE record or the file's end
};

// Whether a character above ASCII is plausible text: Latin, Greek and Cyrillic letters,
// punctuation and symbols up to U+2BFF, CJK and Hangul, the variation selectors and the
// half- and full-width forms, emoji, and the ideographs of planes 2 and 3. Not so: C1's
// controls, IPA, the modifier letters and combining marks, the scripts from Armenian to U+1DFF,
// the rest of the BMP's gaps and the private use area, and the other planes.
inline bool modelPlausible(char32_t c) {
  return (c >= 0xA0 && c < 0x250) || (c >= 0x370 && c < 0x530) || (c >= 0x1E00 && c < 0x2C00) ||
         (c >= 0x2E80 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7B0) ||
         (c >= 0xFE00 && c < 0xFE10) || (c >= 0xFF00 && c < 0xFFF0) ||
         (c >= 0x1F000 && c < 0x1FB00) || (c >= 0x20000 && c < 0x40000);
}

// How a text-art file's text is read: up to its first Ctrl-Z, before its SAUCE record; UTF-8
// after a byte-order mark (broken if it is not), or when it is UTF-8 with characters of more
// than one byte, at least half of which are plausible text.
inline ModelText modelText(const std::string& bytes) {
  ModelText text;
  text.end = std::min(modelSauce(bytes).pictureEnd, bytes.find('\x1a'));
  const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 && modelSauce(bytes).pictureEnd >= 3;
  text.start = mark ? 3 : 0;
  const std::string_view body =
      std::string_view(bytes).substr(text.start, text.end - std::min(text.end, text.start));
  const std::optional<std::u32string> characters = modelUtf8(body);
  if (mark) {
    text.encoding = characters ? ModelEncoding::kUtf8 : ModelEncoding::kBrokenUtf8;
  } else if (characters && characters->size() < body.size()) {
    // Text of more than one byte a character, at least half of whose such characters are
    // plausible text.
    std::size_t longer = 0;
    std::size_t plausible = 0;
    for (const char32_t character : *characters) {
      if (character >= 0x80) {
        ++longer;
        plausible += modelPlausible(character) ? 1U : 0U;
      }
    }
    if (2 * plausible >= longer) {
      text.encoding = ModelEncoding::kUtf8;
    }
  }
  return text;
}
