// The packed coding of a text screen's cells: a table of the byte values each plane uses, then
// the plane in one-symbol tokens that name a table entry, repeat the cell before or copy the
// row above. Short enough to keep several screens in a BASIC program, and quick for a loader in
// BASIC to draw: a literal is an array lookup, a repeat or a copy one loop of POKEs.
//
// A symbol is one of the 92 characters from '#' (35) to '~' (126) and stands for its code
// minus 35, 0 to 91: no blank, '!' or '"', so that a symbol is never lost or doubled in a
// quoted DATA string. A byte in a table takes two symbols, its two hex digits ('0'-'9', 'A'-'F'),
// high then low, so that BASIC's VAL("&H" + ...) reads it. The coding is, in order:
//   - the screen's size: a symbol for its columns (40 or 80), then one for its rows;
//   - the character plane, then the attribute plane, each as:
//       - its table: the number of entries less one as a byte (00 to FF), then each entry as a
//         byte, no value twice; the writer lists the most used values first;
//       - its cells, row after row, as tokens that never cross the plane's end. A token starts
//         with a symbol H:
//           H 0 to 59:   one cell, table entry H;
//           H 60 to 62:  one cell, table entry 60 + 92 * (H - 60) + the next symbol's value;
//           H 63 to 77:  H - 62 cells (1 to 15), each the byte of the cell before it;
//           H 78 to 91:  H - 77 cells (1 to 14), each the byte of the cell above it.
//         A repeat never starts a plane, a copy never starts in its first row, and an entry
//         is always one of the table's.
// The symbols are cut into strings of whole tokens (the size goes with the first; the table's
// count and each entry are tokens), at most kMostSymbolsPerString symbols each. The writer
// chooses the tokens by the shortest coding of each plane, not greedily.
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
inline constexpr int kSymbolValues = kLastSymbol - kFirstSymbol + 1;  // 92
inline constexpr int kFirstEscape = 60;                                 // one-symbol entries before it
inline constexpr int kFirstRepeat = 63;
inline constexpr int kFirstCopy = 78;
inline constexpr int kMostRepeat = kFirstCopy - kFirstRepeat;  // 15
inline constexpr int kMostCopy = kSymbolValues - kFirstCopy;   // 14
inline constexpr std::size_t kMostSymbolsPerString = 240;

static_assert(kFirstEscape + (kFirstRepeat - kFirstEscape) * kSymbolValues >= 256,
              "every entry of a table of 256 byte values can be named");

// The strings of symbols that code these planes.
std::vector<std::string> encodePacked(const CellPlanes& planes);

// Decodes strings of symbols, one after another, into a screen.
class PackedDecoder {
 public:
  // Takes the next string. Returns true, or false with `error` saying what is wrong with it
  // (a symbol that is none, a token cut at the string's end or running past its plane's, a
  // size that is no text screen, a table or an entry that is wrong, a repeat or copy with no
  // cell to take, symbols after the screen is whole).
  bool take(std::string_view symbols, std::string* error);
  // True when both planes are whole.
  [[nodiscard]] bool whole() const { return sized_ && plane_ == 2; }
  // The screen decoded so far.
  [[nodiscard]] const Screen& screen() const { return screen_; }

 private:
  [[nodiscard]] std::uint8_t& cell(std::size_t at) { return screen_.cells[2 * at + plane_]; }

  bool sized_ = false;
  std::size_t cells_ = 0;
  std::size_t columns_ = 0;
  std::size_t plane_ = 0;    // 0 the characters, 1 the attributes, 2 when both are whole
  int tableSize_ = -1;       // the entries of the plane's table, -1 until its count is read
  std::vector<std::uint8_t> table_;
  std::size_t next_ = 0;     // the next cell of the plane
  Screen screen_;
};
