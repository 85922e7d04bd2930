/*
 * Turns a text screen into strings of printable symbols and back. The encoder writes the size,
 * then the characters and the attributes, each as a table of the byte values in use followed by
 * tokens that name a table entry, repeat the cell before or copy the row above. The decoder takes
 * the strings in the same order and keeps its place between calls, so a string may end after any
 * whole token. Each plane has its own table, and no repeat or copy reaches back into the other
 * plane.
 */
#include "formats/packed_coding.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "ascii.hpp"
#include "io/fixed_text.hpp"

namespace {

char symbol(int value) { return static_cast<char>(kFirstSymbol + value); }

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

std::string byteToken(std::uint8_t byte) {
  return {kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
}

// The plane's byte values, the most used first (the smaller value first among equals), and
// each value's place among them.
struct Table {
  std::vector<std::uint8_t> values;
  // Stays 0 for values the plane lacks, so it means something only for bytes that occur in it.
  std::array<int, 256> entry{};
};

Table tableOf(PlaneBytes plane, std::size_t cells) {
  std::array<std::size_t, 256> uses{};
  for (std::size_t at = 0; at < cells; ++at) {
    ++uses[plane[at]];
  }
  Table table;
  for (int value = 0; value < 256; ++value) {
    if (uses[static_cast<std::size_t>(value)] != 0) {
      table.values.push_back(static_cast<std::uint8_t>(value));
    }
  }
  // The values were added in ascending order and the sort is stable, which settles ties the same
  // way each time. Frequent values come first because the early entries take one symbol.
  std::stable_sort(table.values.begin(), table.values.end(),
                   [&uses](std::uint8_t a, std::uint8_t b) { return uses[a] > uses[b]; });
  for (std::size_t at = 0; at < table.values.size(); ++at) {
    table.entry[table.values[at]] = static_cast<int>(at);
  }
  return table;
}

// Entries from kFirstEscape on take two symbols, the second counting within groups of
// kSymbolValues. Entry kFirstEscape + kSymbolValues + 2 becomes the second escape symbol, then the
// symbol for 2.
std::string entryToken(int entry) {
  if (entry < kFirstEscape) {
    return {symbol(entry)};
  }
  const int beyond = entry - kFirstEscape;
  return {symbol(kFirstEscape + beyond / kSymbolValues), symbol(beyond % kSymbolValues)};
}

// The tokens of a plane, chosen by the shortest coding: from the plane's end back to its
// start, each cell's fewest symbols to the end, over every token that may start there.
void encodePlane(PlaneBytes plane, std::size_t cells, std::size_t columns,
                 std::vector<std::string>& tokens) {
  const Table table = tableOf(plane, cells);
  // Stored less one, so that 1 to 256 values fit into 00 to FF.
  tokens.push_back(byteToken(static_cast<std::uint8_t>(table.values.size() - 1)));
  for (const std::uint8_t value : table.values) {
    tokens.push_back(byteToken(value));
  }
  struct Step {
    std::size_t cost = 0;  // symbols from here to the plane's end
    int entry = 0;         // a table entry's, or -1
    int head = 0;          // else the repeat's or copy's symbol
    std::size_t length = 1;
  };
  // The extra last element stands for the plane's end and costs 0, so every step can look past its
  // own token.
  std::vector<Step> best(cells + 1);
  std::vector<std::size_t> repeats(cells + 1, 0);  // cells from here equal to the one before
  std::vector<std::size_t> copies(cells + 1, 0);   // cells from here equal to the ones above
  // Runs backwards because a cell's cost rests on the costs of the cells after it.
  for (std::size_t at = cells; at-- > 0;) {
    // In a plane that starts 7 7 7 4, the first four counts are 0, 2, 1, 0: the first cell has
    // nothing before it to repeat.
    repeats[at] = at > 0 && plane[at] == plane[at - 1] ? repeats[at + 1] + 1 : 0;
    copies[at] = at >= columns && plane[at] == plane[at - columns] ? copies[at + 1] + 1 : 0;
    const int entry = table.entry[plane[at]];
    Step step{best[at + 1].cost + (entry < kFirstEscape ? 1 : 2), entry, 0, 1};
    const auto consider = [&](int first, std::size_t most, std::size_t available) {
      for (std::size_t length = 1; length <= std::min(most, available); ++length) {
        // Only a strictly cheaper token replaces the choice so far, so on a tie the table entry
        // wins over a repeat, a repeat over a copy, and a shorter run over a longer one.
        if (best[at + length].cost + 1 < step.cost) {
          step = {best[at + length].cost + 1, -1, first + static_cast<int>(length) - 1, length};
        }
      }
    };
    consider(kFirstRepeat, kMostRepeat, repeats[at]);
    consider(kFirstCopy, kMostCopy, copies[at]);
    best[at] = step;
  }
  // The chosen lengths lead forward from cell 0; steps that fall inside a chosen run are passed
  // over.
  for (std::size_t at = 0; at < cells; at += best[at].length) {
    tokens.push_back(best[at].entry >= 0 ? entryToken(best[at].entry)
                                         : std::string{symbol(best[at].head)});
  }
}

}  // namespace

std::vector<std::string> encodePacked(const CellPlanes& planes) {
  std::vector<std::string> tokens;
  // Each dimension takes one symbol, counted up from '#': 80 x 25 gives "s<".
  tokens.push_back({symbol(static_cast<int>(planes.size.columns)),
                    symbol(static_cast<int>(planes.size.rows))});
  encodePlane(planes.characters, planes.cells(), planes.size.columns, tokens);
  encodePlane(planes.attributes, planes.cells(), planes.size.columns, tokens);
  std::vector<std::string> strings(1);
  for (const std::string& token : tokens) {
    // Tokens go in whole, since the decoder refuses one that is cut by the end of a string.
    if (strings.back().size() + token.size() > kMostSymbolsPerString) {
      strings.emplace_back();
    }
    strings.back() += token;
  }
  return strings;
}

// Call it once for each string, in order. The symbols are all checked before any is decoded, but a
// later failure leaves the tokens before it applied to the screen.
bool PackedDecoder::take(std::string_view symbols, std::string* error) {
  FixedText<160> problem;
  const auto fail = [&](const char* format, auto... values) {
    problem.appendf(format, values...);
    *error = problem.view();
    return false;
  };
  const auto* bad = std::find_if(symbols.begin(), symbols.end(), [](char c) {
    return c < kFirstSymbol || c > kLastSymbol;
  });
  if (bad != symbols.end()) {
    return fail("'%c' at %d is not a symbol of the coding ('#' to '~')",
                *bad >= ' ' && *bad <= '~' ? *bad : '?', static_cast<int>(bad - symbols.begin()) + 1);
  }
  const auto value = [&](std::size_t at) { return symbols[at] - kFirstSymbol; };
  // The byte in hex at `at` (two symbols are there), or -1.
  const auto byteAt = [&](std::size_t at) {
    const int high = hexValue(symbols[at]);
    const int low = hexValue(symbols[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
  };
  std::size_t at = 0;
  // Only the first string carries the size; later ones start straight away with tokens.
  if (!sized_) {
    if (symbols.size() < 2) {
      return fail("the screen's size is cut short");
    }
    const ScreenSize size{static_cast<std::uint32_t>(value(0)),
                          static_cast<std::uint32_t>(value(1))};
    if (!isTextScreen(size)) {
      return fail("the size %u x %u is not a text screen's (%s)", size.columns, size.rows,
                  kTextScreenNames);
    }
    screen_ = Screen::blank(size);
    cells_ = cellsOf(size);
    columns_ = size.columns;
    sized_ = true;
    at = 2;
  }
  while (at < symbols.size()) {
    const int place = static_cast<int>(at) + 1;
    // Tested before each token, so a string may finish the screen exactly but hold nothing more.
    if (whole()) {
      return fail("symbols follow at %d after the screen is whole", place);
    }
    // A tableSize_ of -1 means that the plane's count comes next; after it, pairs of hex digits
    // fill the table until it holds that many values.
    if (tableSize_ < 0 || table_.size() < static_cast<std::size_t>(tableSize_)) {
      if (at + 2 > symbols.size()) {
        return fail("the token at %d runs past the string's end", place);
      }
      const int byte = byteAt(at);
      if (byte < 0) {
        return fail("\"%.2s\" at %d is not a table's byte in hex", symbols.data() + at, place);
      }
      if (tableSize_ < 0) {
        tableSize_ = byte + 1;
      } else if (std::find(table_.begin(), table_.end(), byte) != table_.end()) {
        return fail("the byte %02X at %d is in the table twice", byte, place);
      } else {
        table_.push_back(static_cast<std::uint8_t>(byte));
      }
      at += 2;
      continue;
    }
    const int head = value(at);
    std::size_t length = 1;
    std::size_t used = 1;
    if (head < kFirstRepeat) {
      int entry = head;
      if (head >= kFirstEscape) {
        if (at + 1 >= symbols.size()) {
          return fail("the token at %d runs past the string's end", place);
        }
        // Undoes entryToken: the head gives the group and the second symbol the place within it.
        entry = kFirstEscape + (head - kFirstEscape) * kSymbolValues + value(at + 1);
        used = 2;
      }
      if (entry >= tableSize_) {
        return fail("the token at %d names entry %d of a table of %d", place, entry, tableSize_);
      }
      cell(next_) = table_[static_cast<std::size_t>(entry)];
    } else {
      const bool repeat = head < kFirstCopy;
      // The first symbol of each range stands for a run of one cell, the next for two.
      length = static_cast<std::size_t>(head - (repeat ? kFirstRepeat : kFirstCopy)) + 1;
      const std::size_t back = repeat ? 1 : columns_;
      // Keeps the source inside the current plane; a copy may start in mid-row, but not in the
      // first row.
      if (next_ < back) {
        return fail("the token at %d %s", place,
                    repeat ? "repeats the cell before the plane's first"
                           : "copies the row above the plane's first");
      }
      if (next_ + length > cells_) {
        return fail("the token at %d runs past its plane's end", place);
      }
      // Goes cell by cell from the front, because a run may read cells it has just written: after
      // a 7, a repeat of three yields 7 7 7.
      for (std::size_t cellAt = next_; cellAt < next_ + length; ++cellAt) {
        cell(cellAt) = cell(cellAt - back);
      }
    }
    next_ += length;
    at += used;
    // Equality is enough: an entry adds one cell and runs past the end were refused above. The
    // reset makes the next symbols the second plane's table count.
    if (next_ == cells_) {
      ++plane_;
      next_ = 0;
      tableSize_ = -1;
      table_.clear();
    }
  }
  return true;
}
