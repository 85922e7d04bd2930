// The round trips that the bulletin-board readers, PCBoard and Avatar, are held to: what a
// reader accepts, written back in its format by the small writers here, reads back as the same
// cells. Each is a function of the fuzzer's bytes, for any target to call.
#pragma once

#include <cstdint>
#include <string>

#include "formats/screen/code_page_437.hpp"
#include "formats/screen/utf8_coding.hpp"
#include "screen_model.hpp"

namespace bbs {

inline std::string hexByte(std::uint8_t byte) {
  constexpr const char* kDigits = "0123456789ABCDEF";
  return {kDigits[byte >> 4U], kDigits[byte & 15U]};
}

// Whether `written` ends in what any reader takes for a SAUCE record: "SAUCE00" 128 bytes from
// its end. Text that happens to hold those letters there is read so, as every viewer reads it;
// such a screen cannot be written back in a text format, and is not held to its round trip.
inline bool endsLikeASauceRecord(const std::string& written) {
  constexpr std::size_t kRecordSize = 128;
  return written.size() >= kRecordSize &&
         written.compare(written.size() - kRecordSize, 7, "SAUCE00") == 0;
}

// The cells of `screen` read back from `written` in `format`, read `screen.size.columns` wide.
inline void requireReadBack(Format format, const std::string& written, const Screen& screen) {
  if (endsLikeASauceRecord(written)) {
    return;
  }
  ConversionOptions options;
  options.columns = screen.size.columns;
  const auto [problem, back] = readThroughCellconv(format, written, options);
  require(problem.empty(), "what the writer makes of an accepted screen is read");
  require(back.size == screen.size && back.cells == screen.cells,
          "an accepted screen, written back, reads as the same cells");
}

// PCBoard in UTF-8, so that no run of code page 437 bytes is taken for another encoding: a
// byte-order mark, an @X code before each change of colours, each row filling the width so
// that it wraps, and each character but printable ASCII in its Unicode form (the pictures of
// LF, CR, TAB and Ctrl-Z are drawn). A screen with an '@', which PCBoard never draws, is not
// written.
inline std::string pcboardOf(const Screen& screen) {
  std::string out = "\xEF\xBB\xBF@X07";
  std::uint8_t shown = 0x07;
  for (std::uint32_t row = 0; row < screen.size.rows; ++row) {
    for (std::uint32_t column = 0; column < screen.size.columns; ++column) {
      const std::uint8_t character = screen.character(column, row);
      if (character == '@') {
        return {};
      }
      if (const std::uint8_t attribute = screen.attribute(column, row); attribute != shown) {
        out += "@X" + hexByte(attribute);
        shown = attribute;
      }
      appendUtf8(out, character >= 0x20 && character < 0x7F ? char32_t{character}
                                                              : unicodeOf(character));
    }
  }
  return out;
}

// Avatar: ^V^A before each change of colours, a cell alone as a repeat of one (^Y), and a row's
// run of like cells as a pattern of the first two repeated (^V^Y) and the odd one left a repeat;
// both draw a character whatever its code.
inline std::string avatarOf(const Screen& screen) {
  std::string out;
  int shown = -1;
  for (std::uint32_t row = 0; row < screen.size.rows; ++row) {
    for (std::uint32_t column = 0; column < screen.size.columns;) {
      const std::uint8_t character = screen.character(column, row);
      const std::uint8_t attribute = screen.attribute(column, row);
      if (attribute != shown) {
        out += "\x16\x01";
        out += static_cast<char>(attribute);
        shown = attribute;
      }
      std::uint32_t run = 1;
      while (run < 2 * 255 && column + run < screen.size.columns &&
             screen.character(column + run, row) == character &&
             screen.attribute(column + run, row) == attribute) {
        ++run;
      }
      if (run >= 2) {
        out += "\x16\x19\x02";
        out += static_cast<char>(character);
        out += static_cast<char>(character);
        out += static_cast<char>(run / 2);
      }
      if (run % 2 != 0) {
        out += '\x19';
        out += static_cast<char>(character);
        out += '\x01';
      }
      column += run;
    }
  }
  return out;
}

inline void pcboardRoundTrip(std::string bytes) {
  const ConversionOptions options = optionsFrom(bytes);
  const auto [problem, screen] = readThroughCellconv(Format::kPcboard, bytes, options);
  if (problem.empty()) {
    if (const std::string written = pcboardOf(screen); !written.empty()) {
      requireReadBack(Format::kPcboard, written, screen);
    }
  }
}

inline void avatarRoundTrip(std::string bytes) {
  const ConversionOptions options = optionsFrom(bytes);
  const auto [problem, screen] = readThroughCellconv(Format::kAvatar, bytes, options);
  if (problem.empty()) {
    requireReadBack(Format::kAvatar, avatarOf(screen), screen);
  }
}

}  // namespace bbs
