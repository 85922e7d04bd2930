// The packed coding of a text screen's cells: run lengths of each plane in printable symbols,
// short enough to keep several screens in a BASIC program and simple enough for a loader in
// BASIC to draw from quickly.
//
// A symbol is one of the 92 characters from '#' (35) to '~' (126) and stands for its code
// minus 35, 0 to 91: no blank, '!' or '"', so that a symbol is never lost or doubled in a
// quoted DATA string. A byte takes two symbols, its two hex digits ('0'-'9', 'A'-'F'), high
// then low, so that BASIC's VAL("&H" + ...) reads it. The coding is, in order:
//   - the screen's size: a symbol for its columns (40 or 80), then one for its rows;
//   - the character plane, then the attribute plane, cell after cell, row after row, each as
//     tokens that never cross the plane's end. A token starts with a symbol H:
//       H 0 to 45:  H + 1 literal bytes follow, two hex digits each;
//       H 46 to 91: one byte follows, repeated H - 44 times (2 to 47).
// The symbols are cut into strings of whole tokens (the size goes with the first), at most
// kMostSymbolsPerString symbols each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/cell_planes.hpp"
#include "formats/screen.hpp"

inline constexpr char kFirstSymbol = '#';
inline constexpr char kLastSymbol = '~';
inline constexpr int kMostLiteralBytes = 46;
inline constexpr int kFirstRunSymbol = 46;
inline constexpr int kRunCountOffset = 44;  // a run token H repeats its byte H - 44 times
inline constexpr int kMostRunBytes = 91 - kRunCountOffset;
inline constexpr std::size_t kMostSymbolsPerString = 240;

// The strings of symbols that code these planes.
std::vector<std::string> encodePacked(const CellPlanes& planes);

// Decodes strings of symbols, one after another, into a screen.
class PackedDecoder {
 public:
  // Takes the next string. Returns true, or false with `error` saying what is wrong with it
  // (a symbol that is none, a token cut at the string's end or running past its plane's, a
  // size that is no text screen, symbols after the screen is whole).
  bool take(std::string_view symbols, std::string* error);
  // True when both planes are whole.
  [[nodiscard]] bool whole() const { return sized_ && next_ == 2 * cells_; }
  // The screen decoded so far.
  [[nodiscard]] const Screen& screen() const { return screen_; }

 private:
  bool sized_ = false;
  std::size_t cells_ = 0;
  std::size_t next_ = 0;  // the next byte, counted through the character plane then the attributes
  Screen screen_;
};
