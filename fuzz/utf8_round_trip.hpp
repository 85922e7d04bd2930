// The round trips that text art in UTF-8 is held to: the encoding cellconv finds is the one a
// plain second reading of the rule finds, and what the readers accept round-trips:
//   - the cells read from UTF-8 text, written again as UTF-8 (each cell's character in its
//     Unicode form, placed and coloured by escape sequences), read back as the same cells;
//   - code page 437 text, written in UTF-8 as an editor exports it, reads as the same cells.
// The first byte chooses --replace and the width; the rest is the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/screen/code_page_437.hpp"
#include "formats/screen/utf8_coding.hpp"
#include "utf8_model.hpp"

namespace utf8 {

// A screen's cells as UTF-8 ANSI text: a byte-order mark, then each row from its first column,
// each attribute from a reset, each character in its Unicode form (never a control).
inline std::string asUtf8Ansi(const Screen& screen) {
  constexpr unsigned char kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // attribute colour to ANSI
  std::string text = "\xEF\xBB\xBF";
  for (std::uint32_t row = 0; row < screen.size.rows; ++row) {
    text += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (std::uint32_t column = 0; column < screen.size.columns; ++column) {
      const unsigned attribute = screen.attribute(column, row);
      text += "\x1b[0;" + std::string((attribute & 8U) != 0 ? "1;" : "") +
              std::string((attribute & 0x80U) != 0 ? "5;" : "") + "3" +
              std::to_string(kAnsi[attribute & 7U]) + ";4" +
              std::to_string(kAnsi[attribute >> 4U & 7U]) + "m";
      const std::uint8_t character = screen.character(column, row);
      appendUtf8(text, character < 0x80 && character >= 0x20 && character != 0x7F
                           ? char32_t{character}
                           : unicodeOf(character));
    }
  }
  return text;
}

inline bool sameCells(const Screen& a, const Screen& b) {
  return a.size == b.size && a.cells == b.cells;
}


// The properties for one input.
inline void checkUtf8Reading(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return;
  }
  ConversionOptions options;
  options.replace = (data[0] & 1U) != 0;
  if ((data[0] >> 1U) != 0) {
    options.columns = data[0] >> 1U;
  }
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const ModelText model = modelText(bytes);
  const auto [problem, screen] = readThroughCellconv(Format::kAnsi, bytes, options);
  if (model.encoding == ModelEncoding::kBrokenUtf8) {
    require(problem.starts_with("byte "), "broken UTF-8 after a byte-order mark is refused");
    return;
  }
  if (!problem.empty()) {
    // Only UTF-8 has characters to refuse.
    require(!problem.starts_with("character U+") ||
                (model.encoding == ModelEncoding::kUtf8 && !options.replace),
            "only a character of UTF-8 text with no code page 437 form is refused");
    return;
  }
  require(screen.encoding ==
              (model.encoding == ModelEncoding::kUtf8 ? "UTF-8" : "code page 437"),
          "the encoding is the one the rule gives");

  // Written again as UTF-8, the cells read back the same.
  ConversionOptions again;
  again.columns = screen.size.columns;
  const auto [backProblem, back] = readThroughCellconv(Format::kAnsi, asUtf8Ansi(screen), again);
  require(backProblem.empty(), "the cells written as UTF-8 are read");
  require(sameCells(back, screen), "the cells written as UTF-8 read back the same");

  if (model.encoding == ModelEncoding::kCodePage437) {
    // The same text exported to UTF-8, marked so that it reads as UTF-8 even as ASCII alone.
    std::string exported = "\xEF\xBB\xBF";
    for (std::size_t at = 0; at < model.end; ++at) {
      const auto code = static_cast<std::uint8_t>(bytes[at]);
      if (code < 0x80) {
        exported += bytes[at];  // controls and ASCII stay as they are
      } else {
        appendUtf8(exported, unicodeOf(code));
      }
    }
    exported += bytes.substr(model.end);
    if (modelSauce(exported).present != modelSauce(bytes).present) {
      return;  // the longer text put "SAUCE00" where a record stands: not the same file
    }
    const auto [utf8Problem, utf8] = readThroughCellconv(Format::kAnsi, exported, options);
    require(utf8Problem.empty(), "code page 437 text exported to UTF-8 is read");
    require(sameCells(utf8, screen) && utf8.encoding == "UTF-8",
            "code page 437 text exported to UTF-8 reads as the same cells");
  }
}

}  // namespace utf8
