// The packed coding of a text screen's cells, made to be small in a BASIC program and quick for
// a loader in BASIC to draw (examples/drawpacked.bas). BASIC spends about as long on each
// statement as on a POKE, so the coding favours tokens that fill many cells in one loop: runs
// of table entries or of bytes, repeats of the cell before, copies of the row above.
//
// A symbol is one of the 92 characters from '#' (35) to '~' (126) and stands for its code
// minus 35, 0 to 91: no blank, '!' or '"', so that a symbol is never lost or doubled in a
// quoted DATA string. A byte takes two symbols, its hex digits ('0'-'9', 'A'-'F'), high then
// low, so that BASIC's VAL("&H" + ...) reads it. The coding is, in order:
//   - the screen's size: a symbol for its columns (40 or 80), then one for its rows;
//   - the character plane, then the attribute plane, each as:
//       - its table: a symbol for the number of entries (0 to 91), then each entry as a byte,
//         no value twice; the writer lists the most used values first;
//       - its cells, row after row, as tokens. A token starts with a symbol H:
//           H 0 to 27:   one cell, table entry H;
//           H 28 to 47:  H - 26 cells (2 to 21), then a symbol for each: its table entry;
//           H 48:        a symbol C, then 22 + C cells (22 to 113), a symbol for each;
//           H 49 to 56:  H - 48 cells (1 to 8), then each cell as a byte;
//           H 57:        a symbol C, then 9 + C cells (9 to 100), each as a byte;
//           H 58 to 73:  H - 57 cells (1 to 16), each the byte of the cell before it;
//           H 74:        a symbol C, then 17 + C cells (17 to 108) each the byte before it;
//           H 75 to 90:  H - 74 cells (1 to 16), each the byte of the cell above it;
//           H 91:        a symbol C, then 17 + C cells (17 to 108) each the byte above it.
//         A repeat never starts a plane, a copy never starts in its first row, and an entry
//         is always one of the table's.
// The symbols are cut into strings of at most kMostSymbolsPerString, each holding whole
// tokens: a plane's table lies in one string, each plane starts a string (the size goes with
// the first) and ends one, so the loader reads a table in one piece and checks for a plane's
// end only between strings.
//
// The writer chooses the tokens by a shortest path over each plane's cells, weighing each
// token's symbols against the time BASIC takes to draw it (the loader's measured costs). It
// tries a fixed series of weights of time, heavier each time, and keeps the first coding whose
// estimated drawing time is under the budget: a little less than a loader of the hex listing
// takes for the same screen. Most screens meet it at weight 0, the fewest symbols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/screen/cell_planes.hpp"
#include "formats/screen/screen.hpp"

inline constexpr char kFirstSymbol = '#';
inline constexpr char kLastSymbol = '~';
inline constexpr int kSymbolValues = kLastSymbol - kFirstSymbol + 1;  // 92
inline constexpr int kMostTableEntries = kSymbolValues - 1;           // a count is one symbol
inline constexpr std::size_t kMostSymbolsPerString = 240;

// A kind of run: a head symbol for each length from `fewest` on, then one head whose next
// symbol C gives a length of fewest + shortHeads + C; then `symbolsPerCell` for each cell.
struct PackedRun {
  int head;        // the head of the shortest run
  int shortHeads;  // the heads of short runs; the long run's head follows them
  std::size_t fewest;
  std::size_t symbolsPerCell;  // 1 a table entry, 2 a byte in hex, 0 a cell taken from another
  [[nodiscard]] constexpr int longHead() const { return head + shortHeads; }
  [[nodiscard]] constexpr std::size_t longest() const {
    return fewest + static_cast<std::size_t>(shortHeads + kSymbolValues - 1);
  }
};

inline constexpr int kEntryHeads = 28;                  // one cell, that table entry
inline constexpr PackedRun kEntriesRun{28, 20, 2, 1};   // a symbol a cell: its table entry
inline constexpr PackedRun kBytesRun{49, 8, 1, 2};      // two symbols a cell: its byte in hex
inline constexpr PackedRun kRepeatRun{58, 16, 1, 0};    // each cell the one before it
inline constexpr PackedRun kCopyRun{75, 16, 1, 0};      // each cell the one above it
static_assert(kEntriesRun.longHead() + 1 == kBytesRun.head &&
                  kBytesRun.longHead() + 1 == kRepeatRun.head &&
                  kRepeatRun.longHead() + 1 == kCopyRun.head &&
                  kCopyRun.longHead() == kSymbolValues - 1 && kEntryHeads == kEntriesRun.head,
              "the heads of the tokens take every symbol once");

// The strings of symbols that code these planes.
std::vector<std::string> encodePacked(const CellPlanes& planes);

// Decodes strings of symbols, one after another, into a screen.
class PackedDecoder {
 public:
  // Takes the next string. Returns true, or false with `error` saying what is wrong with it
  // (a symbol that is none, a token or table cut at the string's end, a token running past its
  // plane's end or a plane ending within a string, a size that is no text screen, a table or an
  // entry that is wrong, a repeat or copy with no cell to take, symbols after the screen is
  // whole).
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
  std::size_t plane_ = 0;  // 0 the characters, 1 the attributes, 2 when both are whole
  bool tableRead_ = false;
  std::vector<std::uint8_t> table_;
  std::size_t next_ = 0;  // the next cell of the plane
  Screen screen_;
};
