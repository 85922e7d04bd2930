#include "formats/display/term_format.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "formats/screen/code_page_437.hpp"
#include "formats/screen/vga_palette.hpp"

namespace {

void appendColour(std::string& text, const char* layer, const Rgb& colour) {
  text += layer;
  text += ";2;" + std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" +
          std::to_string(colour.blue);
}

}  // namespace

bool writeTerm(const Screen& screen, OutputText* out, std::string* /*error*/) {
  // One row at a time, handed on as it is made.
  std::string text;
  for (std::uint32_t row = 0; row < screen.size.rows; ++row) {
    int shown = -1;  // each line starts from the terminal's own colours
    for (std::uint32_t column = 0; column < screen.size.columns; ++column) {
      const unsigned attribute = screen.attribute(column, row);
      // Bit 7 is a bright background with iCE colours; otherwise it blinks, and the still
      // picture shows the background of bits 4-6.
      const unsigned background = screen.iceColors ? attribute >> 4U : (attribute >> 4U) & 7U;
      const auto colours = static_cast<int>((attribute & 15U) | background << 4U);
      if (colours != shown) {
        text += "\x1b[";
        appendColour(text, "38", kVgaPalette[attribute & 15U]);
        appendColour(text, ";48", kVgaPalette[background]);
        text += "m";
        shown = colours;
      }
      text += glyphOf(screen.character(column, row));
    }
    text += "\x1b[0m\n";
    out->append(text);
    text.clear();
  }
  return true;
}
