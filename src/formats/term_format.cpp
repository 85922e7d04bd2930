/*
 * Turns a screen of character cells into UTF-8 text that a terminal with 24-bit colour can print.
 * Cells are visited row by row; each one's attribute byte is split into two palette colours, and
 * its character byte is looked up in a table of glyphs. A colour sequence is written only where
 * the colours change within a row, and each row ends with a reset and a line feed.
 */
#include "formats/term_format.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "formats/vga_palette.hpp"

namespace {

// What the VGA font draws for each byte, as UTF-8: code page 437, with the glyphs of bytes
// 1-31 and 127, and blanks for 0 and 255.
constexpr std::array<std::string_view, 256> kGlyphs{
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•",
    "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨",
    "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'",
    "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g",
    "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç",
    "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù",
    "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º",
    "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖",
    "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟",
    "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫",
    "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ",
    "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈",
    "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

// The separator before a second colour comes in with `layer`, so two calls can share one sequence:
// "38" then ";48".
void appendColour(std::string& text, const char* layer, const Rgb& colour) {
  text += layer;
  text += ";2;" + std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" +
          std::to_string(colour.blue);
}

}  // namespace

// `bytes` is replaced, not appended to, and only once the whole text is built.
bool writeTerm(const Screen& screen, std::string* bytes, std::string* /*error*/) {
  std::string text;
  for (std::uint32_t row = 0; row < screen.size.rows; ++row) {
    int shown = -1;  // each line starts from the terminal's own colours
    for (std::uint32_t column = 0; column < screen.size.columns; ++column) {
      const unsigned attribute = screen.attribute(column, row);
      // Bit 7 is a bright background with iCE colours; otherwise it blinks, and the still
      // picture shows the background of bits 4-6.
      const unsigned background = screen.iceColors ? attribute >> 4U : (attribute >> 4U) & 7U;
      // Compares what is seen, not the raw attribute: without iCE colours 0x9E and 0x1E both give
      // 0x1E, so no new sequence parts them.
      const auto colours = static_cast<int>((attribute & 15U) | background << 4U);
      if (colours != shown) {
        // For 0x1E this makes ESC[38;2;255;255;85;48;2;0;0;170m.
        text += "\x1b[";
        appendColour(text, "38", kVgaPalette[attribute & 15U]);
        appendColour(text, ";48", kVgaPalette[background]);
        text += "m";
        shown = colours;
      }
      // Control codes come out as pictures, 10 as ◙ and 27 as ←, so a cell cannot move the cursor
      // or start a sequence.
      text += kGlyphs[screen.character(column, row)];
    }
    // The reset comes before the line feed, so that the last background does not spill into the
    // next line.
    text += "\x1b[0m\n";
  }
  *bytes = text;
  return true;
}
