// The terminal that ANSI art is drawn on: a cursor moving over a picture of a given width,
// driven by code page 437 text, the DOS console's control bytes and ESC [ sequences that move
// the cursor, clear the picture and set the colours (SGR, with the 256 and 24-bit colours of
// today's terminals as the nearest of the 16, and the user told when any is not exact).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/colour_tally.hpp"
#include "formats/screen/picture.hpp"

// The console's control bytes.
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kEscape = 27;

// ANSI numbers its eight colours black, red, green, yellow, blue, magenta, cyan, white; the
// attribute byte black, blue, green, cyan, red, magenta, brown, light grey. The order maps
// onto itself both ways.
inline constexpr std::array<std::uint8_t, 8> kAnsiToAttribute{0, 4, 2, 6, 1, 5, 3, 7};

class AnsiTerminal {
 public:
  // `iceColors`: a background may be any of the 16 colours, not only the first 8.
  AnsiTerminal(Picture& picture, std::uint64_t width, bool iceColors)
      : picture_(picture), width_(width), backgroundColours_(iceColors ? 16 : 8) {}

  // A byte of the file: code page 437 text, its controls (CR ignored, LF, TAB, ESC) and ESC [
  // sequences. Ctrl-Z, which ends the file, is the reader's to find.
  void feed(std::uint8_t byte);

  // Draws `character` at the cursor in the current colours, whatever its code, and moves the
  // cursor on: writing the last column moves it to the start of the next row. An escape
  // sequence begun and not finished is cut short first, as any byte but its own ends it.
  void draw(std::uint8_t character);

  // What the user is told when colours given by 38, 48 or PabloDraw's 24-bit form were drawn
  // as other colours than theirs, else "".
  [[nodiscard]] std::string colourNote() const;

  // TAB moves the cursor 8 columns on, as plain-text viewers have it, rather than to the next
  // multiple of 8, as the DOS console does; past the last column it goes to the next row.
  void tabEightColumnsOn() { tabEightOn_ = true; }

  // The cursor, counted from 0.
  [[nodiscard]] std::uint64_t column() const { return column_; }
  [[nodiscard]] std::uint64_t row() const { return row_; }

  // For the formats that drive the terminal with codes of their own:
  // The attribute byte the next character is drawn in.
  [[nodiscard]] std::uint8_t attribute() const;
  // Draws in these colours from now on, bit 7 included, as an attribute byte gives them.
  void setAttribute(std::uint8_t attribute);
  // The cursor to (column, row), counted from 0, or as near as the picture allows.
  void moveTo(std::uint64_t column, std::uint64_t row);
  // The cursor up, down, left or right by `cells`, stopping at the picture's edges.
  void up(std::uint64_t cells) { row_ -= std::min(row_, cells); }
  void down(std::uint64_t cells) { row_ = std::min(row_ + cells, kRowLimit); }
  void left(std::uint64_t cells) { column_ -= std::min(column_, cells); }
  void right(std::uint64_t cells) { column_ = std::min(column_ + cells, width_ - 1); }
  // Wipes out the picture and takes the cursor home.
  void clearScreen();
  // Blanks the row from the cursor to its end in the current colours; the cursor stays.
  void clearToEndOfLine();

 private:
  // Parameters kept of one sequence, sub-parameters included; art uses a handful, and more are
  // ignored.
  static constexpr std::size_t kMaxParameters = 16;

  enum class Stage : std::uint8_t { kText, kAfterEscape, kParameters };

  void text(std::uint8_t byte);

  // Numbers are separated by ';', or by ':' before a sub-parameter (which only SGR tells
  // apart); an empty one is 0.
  void parameter(std::uint8_t byte);

  // The parameters kept of this sequence.
  [[nodiscard]] std::size_t kept() const { return std::min(count_, kMaxParameters); }

  // The n-th parameter as a count: 1 when it is absent or 0.
  [[nodiscard]] std::uint64_t count(std::size_t n) const;

  void finalByte(std::uint8_t byte);

  // Applies the SGR code at parameter n; returns where the next code is: past its
  // sub-parameters, and past the numbers of a 38 or 48 colour.
  std::size_t graphicRendition(std::size_t n);

  // SGR 38 (foreground) or 48 (background) at parameter n, in either form:
  //   38;5;N and 38;2;R;G;B take the parameters after them; any kind but 5 or 2 leaves the
  //   rest of the sequence unread, since where its numbers end is unknown;
  //   38:5:N, 38:2:R:G:B and 38:2:S:R:G:B (S a colour space, often empty) hold them as
  //   sub-parameters.
  // A colour whose numbers are missing or above 255 is ignored; its numbers are never read as
  // codes of their own. Returns where the next code is.
  std::size_t extendedColour(std::size_t n);

  // PabloDraw's 24-bit colour, ESC[0;R;G;Bt for the background and ESC[1;R;G;Bt for the
  // foreground; anything else is ignored.
  void trueColour();

  // Colour N of the 256-colour palette: 0-15 are the standard colours, the rest the cube and
  // the greys; nothing past 255.
  [[nodiscard]] static std::optional<Rgb> indexedColour(std::uint64_t n);

  // Parameters at, at + 1 and at + 2 as red, green and blue; nothing when one is past 255.
  [[nodiscard]] std::optional<Rgb> givenColour(std::size_t at) const;

  // Standard colour n (0-7 as SGR 30-37, 8-15 their bright partners) as an attribute colour.
  static std::uint8_t standardColour(std::uint64_t n);

  // An attribute colour as a background: a bright one becomes its dark partner without iCE
  // colours.
  [[nodiscard]] std::uint8_t asBackground(std::uint8_t colour) const;

  void setBackground(std::uint8_t colour) { background_ = asBackground(colour); }

  // A colour given by 38, 48 or as red, green and blue, unless it was wrong, as the nearest
  // colour the screen can show. `indexed`: it came from the 256-colour palette.
  void setGivenColour(bool foreground, std::optional<Rgb> colour, bool indexed);

  // `boldBrightens`: the colour is one of the eight of SGR 30-37 or 39, which bold makes
  // bright; a colour given by 38 or by RGB is shown as it is.
  void setForeground(std::uint8_t colour, bool boldBrightens);

  Picture& picture_;
  std::uint64_t width_;
  std::size_t backgroundColours_;
  bool tabEightOn_ = false;
  Stage stage_ = Stage::kText;
  std::uint64_t column_ = 0;
  std::uint64_t row_ = 0;
  std::uint64_t savedColumn_ = 0;
  std::uint64_t savedRow_ = 0;
  std::array<std::uint64_t, kMaxParameters> parameters_{};
  // Whether each parameter came after a ':'.
  std::array<bool, kMaxParameters> subParameter_{};
  std::size_t count_ = 0;
  bool inParameter_ = false;
  std::uint8_t foreground_ = 7;
  bool boldBrightens_ = true;
  std::uint8_t background_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  ColourTally colours_;
  // Which kinds of colour were given: 24-bit, and of the 256-colour palette.
  bool rgbGiven_ = false;
  bool indexedGiven_ = false;
};
