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

// How a text-art file's text is read: up to its first Ctrl-Z, before its SAUCE record; UTF-8
// after a byte-order mark (broken if it is not), or when it is UTF-8 with characters of more
// than one byte, at least half of which have a code page 437 form.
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
    // Text of more than one byte a character, at least half of whose such characters the PC
    // has.
    std::size_t longer = 0;
    std::size_t drawable = 0;
    for (const char32_t character : *characters) {
      if (character >= 0x80) {
        ++longer;
        drawable += codeOf(character) ? 1U : 0U;  // the map, tested whole on its own
      }
    }
    if (2 * drawable >= longer) {
      text.encoding = ModelEncoding::kUtf8;
    }
  }
  return text;
}
