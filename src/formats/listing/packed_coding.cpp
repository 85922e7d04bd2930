/*
 * Turns a screen's two planes into strings of printable symbols and back. Encoding works backwards
 * through each plane to find the cheapest chain of tokens, and does so again with drawing time
 * weighing more until the estimated time fits a budget; the tokens are then packed into strings
 * without splitting one. Decoding takes those strings one at a time in the same order, and carries
 * the size, the current table, the plane and the next cell from call to call. Both directions work
 * from the same run descriptions, so a change to those changes writer and reader together.
 */
#include "formats/listing/packed_coding.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "ascii.hpp"
#include "io/fixed_text.hpp"

namespace {

// The caller keeps `value` within 0 to 91, the span from '#' to '~'.
char symbol(int value) { return static_cast<char>(kFirstSymbol + value); }
char symbol(std::size_t value) { return symbol(static_cast<int>(value)); }

void appendByte(std::string& out, std::uint8_t byte) {
  out += hexDigit(byte >> 4);
  out += hexDigit(byte & 0x0F);
}

// What drawing a token costs in pcbasic, in tenths of a millisecond, as measured with
// examples/drawpacked.bas: a token's statements, then each cell's turn of its loop. A long
// run's count takes one statement more. A loader of the hex listing spends about
// kHexPerByte on each byte; the writer keeps a screen's drawing under kBudgetPercent of that.
struct Cost {
  std::int64_t token;
  std::int64_t perCell;
};
// An entry token draws exactly one cell, so its whole cost sits in the fixed part.
constexpr Cost kEntryCost{13, 0};
constexpr Cost kEntriesCost{26, 6};
constexpr Cost kBytesCost{27, 7};
constexpr Cost kRepeatCost{13, 6};
constexpr Cost kCopyCost{11, 7};
constexpr std::int64_t kLongRunCost = 5;
constexpr std::int64_t kStringCost = 15;
constexpr std::int64_t kTableEntryCost = 10;
constexpr std::int64_t kPlaneCost = 30;
constexpr std::int64_t kHexPerByte = 10;
constexpr std::int64_t kBudgetPercent = 95;

// How much a tenth of a millisecond weighs against a symbol, in ten-thousandths of a symbol:
// the writer tries each in turn and keeps the first coding that draws within the budget (or,
// should none, the last).
constexpr std::array<std::int64_t, 16> kTimeWeights = {0,    50,   100,  200,  300,   500,
                                                       700,  1000, 1500, 2000, 3000,  5000,
                                                       8000, 13000, 20000, 40000};
// At a time weight of 200, one symbol is worth 10000 / 200 = 50 tenths, so a token one symbol
// longer wins only if it saves more than 5 ms. At weight 0 length alone counts.
constexpr std::int64_t kSymbolWeight = 10000;

// The plane's byte values, the most used first (the smaller value first among equals).
std::vector<std::uint8_t> valuesByUse(PlaneBytes plane, std::size_t cells) {
  std::array<std::size_t, 256> uses{};
  for (std::size_t at = 0; at < cells; ++at) {
    ++uses[plane[at]];
  }
  std::vector<std::uint8_t> values;
  for (int value = 0; value < 256; ++value) {
    if (uses[static_cast<std::size_t>(value)] != 0) {
      values.push_back(static_cast<std::uint8_t>(value));
    }
  }
  // The values were gathered in ascending order, and a stable sort keeps that order among equals,
  // so the same plane gives the same table each time.
  std::stable_sort(values.begin(), values.end(),
                   [&uses](std::uint8_t a, std::uint8_t b) { return uses[a] > uses[b]; });
  return values;
}

// What a token may be: a single table entry, a run of entries, a run of bytes in hex, a repeat of
// the cell before, or a copy of the cells one row up.
enum class Kind : std::uint8_t { kEntry, kEntries, kBytes, kRepeat, kCopy };

// The token chosen at one cell, with totals that include all the tokens after it. Only `kind` and
// `length` describe the token by itself.
struct Step {
  std::int64_t weight = 0;   // symbols and time, weighed, from here to the plane's end
  std::size_t symbols = 0;   // from here to the plane's end
  std::int64_t time = 0;     // from here to the plane's end
  Kind kind = Kind::kEntry;
  std::size_t length = 0;
};

// A plane coded with the first `entries` values of `values` as its table.
struct PlaneCoding {
  std::size_t entries = 0;
  std::vector<Step> steps;  // the best token from each cell
  // The table costs one symbol for its count and two hex digits for each entry, so 8 entries add
  // 17 symbols. `steps` must already be filled, since its first element holds the plane's total.
  [[nodiscard]] std::size_t symbols() const { return 1 + 2 * entries + steps[0].symbols; }
  [[nodiscard]] std::int64_t time() const {
    return kPlaneCost + kTableEntryCost * static_cast<std::int64_t>(entries) + steps[0].time;
  }
};

// The shortest lengths are told by the head symbol alone; longer ones need a second symbol. With
// `fewest` 2 and `shortHeads` 5, for instance, lengths 2 to 6 take one symbol and 7 takes two.
std::size_t runSymbols(const PackedRun& run, std::size_t length) {
  return length < run.fewest + static_cast<std::size_t>(run.shortHeads) ? 1 : 2;
}

// The shortest coding of a plane by weight, from its end back to its start: for each cell, the
// best of every token that may start there.
PlaneCoding codePlane(PlaneBytes plane, std::size_t cells, std::size_t columns,
                      const std::vector<std::uint8_t>& values, std::size_t entries,
                      std::int64_t timeWeight) {
  // Maps a byte value to its place in the table, with -1 for a value the table leaves out.
  std::array<int, 256> entry;
  entry.fill(-1);
  for (std::size_t at = 0; at < entries; ++at) {
    entry[values[at]] = static_cast<int>(at);
  }
  // The extra step past the last cell stays all zero, so a token that ends exactly at the plane's
  // end adds nothing for what follows it.
  PlaneCoding coding{entries, std::vector<Step>(cells + 1)};
  std::vector<Step>& steps = coding.steps;
  std::size_t repeats = 0;  // cells from here equal to the one before
  std::size_t copies = 0;   // cells from here equal to the ones above
  std::size_t inTable = 0;  // cells from here that are table entries
  for (std::size_t at = cells; at-- > 0;) {
    // Going backwards, each count grows from that of the cell after. For the cells A A A B,
    // `repeats` is 0 at B, then 1, 2, and 0 at the first cell, which has none before it. `copies`
    // likewise stays 0 throughout the top row.
    repeats = at > 0 && plane[at] == plane[at - 1] ? repeats + 1 : 0;
    copies = at >= columns && plane[at] == plane[at - columns] ? copies + 1 : 0;
    inTable = entry[plane[at]] >= 0 ? inTable + 1 : 0;
    Step best{std::numeric_limits<std::int64_t>::max()};
    const auto consider = [&](Kind kind, std::size_t length, std::size_t symbols, const Cost& cost,
                              bool longRun) {
      // The loop runs down from the end, so the best coding from `at + length` on is already
      // settled.
      const Step& rest = steps[at + length];
      const std::int64_t time = cost.token + cost.perCell * static_cast<std::int64_t>(length) +
                                (longRun ? kLongRunCost : 0);
      const std::int64_t weight =
          rest.weight + kSymbolWeight * static_cast<std::int64_t>(symbols) + timeWeight * time;
      // Among equal weights the first one considered stays, so the order of the calls below
      // decides ties and thereby the output.
      if (weight < best.weight) {
        best = {weight, rest.symbols + symbols, rest.time + time, kind, length};
      }
    };
    const auto considerRuns = [&](Kind kind, const PackedRun& run, std::size_t available,
                                  const Cost& cost) {
      const std::size_t most = std::min(available, run.longest());
      // Every length is tried, not just the longest, because stopping a run early may let a
      // cheaper token start sooner.
      for (std::size_t length = run.fewest; length <= most; ++length) {
        const std::size_t heads = runSymbols(run, length);
        consider(kind, length, heads + run.symbolsPerCell * length, cost, heads == 2);
      }
    };
    // Only the first kEntryHeads entries have a head symbol of their own; an entry further down
    // the table can be named only inside a run of entries.
    if (entry[plane[at]] >= 0 && entry[plane[at]] < kEntryHeads) {
      consider(Kind::kEntry, 1, 1, kEntryCost, false);
    }
    considerRuns(Kind::kEntries, kEntriesRun, inTable, kEntriesCost);
    // Bytes in hex need neither the table nor earlier cells, so only the plane's end and the run's
    // own longest length limit them.
    considerRuns(Kind::kBytes, kBytesRun, cells - at, kBytesCost);
    considerRuns(Kind::kRepeat, kRepeatRun, repeats, kRepeatCost);
    considerRuns(Kind::kCopy, kCopyRun, copies, kCopyCost);
    steps[at] = best;
  }
  return coding;
}

// The best coding of a plane for a weight of time: of the tables of the 0, 4, 8, ... most used
// values and of all of them (at most 91), the one whose coding weighs least.
PlaneCoding bestPlaneCoding(PlaneBytes plane, std::size_t cells, std::size_t columns,
                            const std::vector<std::uint8_t>& values, std::int64_t timeWeight) {
  const std::size_t most = std::min(values.size(), static_cast<std::size_t>(kMostTableEntries));
  PlaneCoding best;
  std::int64_t bestWeight = std::numeric_limits<std::int64_t>::max();
  // With 10 values in use the tables tried have 0, 4, 8 and 10 entries. The cap makes the last try
  // land exactly on `most`, which is what ends the loop.
  for (std::size_t entries = 0;; entries = std::min(most, entries + 4)) {
    PlaneCoding coding = codePlane(plane, cells, columns, values, entries, timeWeight);
    // The table's own symbols and time are counted here, so a larger table must earn back what it
    // costs.
    const std::int64_t weight = kSymbolWeight * static_cast<std::int64_t>(coding.symbols()) +
                                timeWeight * coding.time();
    if (weight < bestWeight) {
      bestWeight = weight;
      best = std::move(coding);
    }
    if (entries == most) {
      return best;
    }
  }
}

// The tokens of a plane's coding, after its table.
void appendTokens(PlaneBytes plane, const std::vector<std::uint8_t>& values,
                  const PlaneCoding& coding, std::vector<std::string>& tokens) {
  // Zero also stands for values outside the table, which does no harm: codePlane picks entry
  // tokens only for cells whose value is in it.
  std::array<int, 256> entry{};
  for (std::size_t at = 0; at < coding.entries; ++at) {
    entry[values[at]] = static_cast<int>(at);
  }
  const std::size_t cells = coding.steps.size() - 1;
  // Follows the chain from cell 0, each token's length leading to the next. Steps at cells inside
  // a token are passed over.
  for (std::size_t at = 0; at < cells; at += coding.steps[at].length) {
    const Step& step = coding.steps[at];
    std::string token;
    const auto head = [&](const PackedRun& run) {
      if (runSymbols(run, step.length) == 1) {
        token += symbol(run.head + static_cast<int>(step.length - run.fewest));
      } else {
        // The second symbol holds what the short heads could not: with `fewest` 2 and `shortHeads`
        // 5, a length of 9 is written as 9 - 2 - 5 = 2.
        token += symbol(run.longHead());
        token += symbol(step.length - run.fewest - static_cast<std::size_t>(run.shortHeads));
      }
    };
    switch (step.kind) {
      case Kind::kEntry:
        token += symbol(entry[plane[at]]);
        break;
      case Kind::kEntries:
        head(kEntriesRun);
        for (std::size_t cell = at; cell < at + step.length; ++cell) {
          token += symbol(entry[plane[cell]]);
        }
        break;
      case Kind::kBytes:
        head(kBytesRun);
        for (std::size_t cell = at; cell < at + step.length; ++cell) {
          appendByte(token, plane[cell]);
        }
        break;
      // Repeats and copies are a head and nothing more, since the reader takes their cells from
      // those it has already filled.
      case Kind::kRepeat:
        head(kRepeatRun);
        break;
      case Kind::kCopy:
        head(kCopyRun);
        break;
    }
    tokens.push_back(std::move(token));
  }
}

}  // namespace

std::vector<std::string> encodePacked(const CellPlanes& planes) {
  const std::size_t cells = planes.cells();
  const std::size_t columns = planes.size.columns;
  const std::array<PlaneBytes, 2> both = {planes.characters, planes.attributes};
  const std::array<std::vector<std::uint8_t>, 2> values = {valuesByUse(both[0], cells),
                                                            valuesByUse(both[1], cells)};
  // The shortest coding that draws within the budget: time weighs more at each try.
  const std::int64_t budget =
      kBudgetPercent * kHexPerByte * 2 * static_cast<std::int64_t>(cells) / 100;
  std::array<PlaneCoding, 2> codings;
  for (const std::int64_t timeWeight : kTimeWeights) {
    std::int64_t time = 0;
    // Starts at the two symbols of the screen's size, which belong to neither plane.
    std::size_t symbols = 2;
    for (std::size_t at = 0; at < 2; ++at) {
      // Both planes are coded anew at the same weight, because the budget covers the screen as a
      // whole and not each plane.
      codings[at] = bestPlaneCoding(both[at], cells, columns, values[at], timeWeight);
      time += codings[at].time();
      symbols += codings[at].symbols();
    }
    // The strings are not cut yet, so their number is estimated from the symbols; the 2 allows for
    // each plane starting a string of its own.
    time += kStringCost * static_cast<std::int64_t>(symbols / kMostSymbolsPerString + 2);
    if (time <= budget) {
      break;
    }
  }
  std::vector<std::string> strings;
  for (std::size_t at = 0; at < 2; ++at) {
    std::string table;
    // The size is written once, ahead of the first plane's table: 80 x 50 becomes the symbols 's'
    // and 'U'.
    if (at == 0) {
      table += symbol(static_cast<int>(planes.size.columns));
      table += symbol(static_cast<int>(planes.size.rows));
    }
    table += symbol(codings[at].entries);
    for (std::size_t entry = 0; entry < codings[at].entries; ++entry) {
      appendByte(table, values[at][entry]);
    }
    strings.push_back(std::move(table));
    std::vector<std::string> tokens;
    appendTokens(both[at], values[at], codings[at], tokens);
    for (const std::string& token : tokens) {
      // A token that does not fit goes whole into a new string, as the decoder refuses one that
      // runs past its string's end.
      if (strings.back().size() + token.size() > kMostSymbolsPerString) {
        strings.emplace_back();
      }
      strings.back() += token;
    }
  }
  return strings;
}

// Strings must come in the order encodePacked gives them. One refused midway may already have
// changed the table or some cells, so decoding cannot simply go on after a false return.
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
  // Checking every symbol first keeps `value` within 0 to 91 for the rest of the call. Positions
  // in messages count from 1.
  if (bad != symbols.end()) {
    return fail("'%c' at %d is not a symbol of the coding ('#' to '~')",
                *bad >= ' ' && *bad <= '~' ? *bad : '?', static_cast<int>(bad - symbols.begin()) + 1);
  }
  if (whole()) {
    return fail("symbols follow after the screen is whole");
  }
  const auto value = [&](std::size_t at) { return symbols[at] - kFirstSymbol; };
  const auto place = [](std::size_t at) { return static_cast<int>(at) + 1; };
  // The byte in hex at `at` (two symbols are there), or -1.
  const auto byteAt = [&](std::size_t at) {
    const int high = hexValue(symbols[at]);
    const int low = hexValue(symbols[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
  };
  const auto notAByte = [&](std::size_t at) {
    return fail("\"%.2s\" at %d is not a byte in hex", symbols.data() + at, place(at));
  };
  std::size_t at = 0;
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
  if (!tableRead_) {  // a plane starts a string with its table
    if (at == symbols.size()) {
      return fail("the string ends where its plane's table should start");
    }
    const auto entries = static_cast<std::size_t>(value(at));
    // The whole table is measured before any of it is read, so byteAt finds both its symbols: a
    // count of 3 needs 7 symbols, itself included.
    if (at + 1 + 2 * entries > symbols.size()) {
      return fail("the table at %d runs past the string's end", place(at));
    }
    for (std::size_t entry = at + 1; entry < at + 1 + 2 * entries; entry += 2) {
      const int byte = byteAt(entry);
      if (byte < 0) {
        return notAByte(entry);
      }
      if (std::find(table_.begin(), table_.end(), byte) != table_.end()) {
        return fail("the byte %02X at %d is in the table twice", byte, place(entry));
      }
      table_.push_back(static_cast<std::uint8_t>(byte));
    }
    tableRead_ = true;
    // A count of 0 is accepted; the plane must then do without entries, since entryAt refuses any
    // index into an empty table.
    at += 1 + 2 * entries;
  }
  const auto entryAt = [&](std::size_t symbolAt, std::size_t cellAt) {
    const auto entry = static_cast<std::size_t>(value(symbolAt));
    if (entry >= table_.size()) {
      return fail("the symbol at %d names entry %d of a table of %d", place(symbolAt),
                  static_cast<int>(entry), static_cast<int>(table_.size()));
    }
    cell(cellAt) = table_[entry];
    return true;
  };
  // A string may end right after its table. `tableRead_` then stays set, and the next string goes
  // straight on with tokens.
  while (at < symbols.size()) {
    const std::size_t token = at;
    // The next plane's table has to start a string, so nothing may follow the last cell within
    // this one.
    if (next_ == cells_) {
      return fail("the token at %d follows its plane's last cell, which ends a string",
                  place(token));
    }
    const int head = value(at);
    if (head < kEntryHeads) {
      if (!entryAt(at, next_)) {
        return false;
      }
      ++next_;
      ++at;
      continue;
    }
    // Picking the run by comparing heads relies on their ascending order: entries, bytes, repeat,
    // copy.
    const PackedRun& run = head < kBytesRun.head    ? kEntriesRun
                           : head < kRepeatRun.head ? kBytesRun
                           : head < kCopyRun.head   ? kRepeatRun
                                                    : kCopyRun;
    // A short head gives the length outright; the long head gives the length at which its count
    // symbol starts adding.
    std::size_t length = run.fewest + static_cast<std::size_t>(head - run.head);
    ++at;
    if (head == run.longHead()) {
      if (at == symbols.size()) {
        return fail("the token at %d runs past the string's end", place(token));
      }
      length += static_cast<std::size_t>(value(at));
      ++at;
    }
    // This check and the one on the string's length come before the first cell is written, so the
    // loop below stays within both plane and string.
    if (next_ + length > cells_) {
      return fail("the token at %d runs past its plane's end", place(token));
    }
    const std::size_t perCell = run.symbolsPerCell;
    if (at + perCell * length > symbols.size()) {
      return fail("the token at %d runs past the string's end", place(token));
    }
    // How far back a run without symbols looks: one cell for a repeat, one row for a copy. A copy
    // is therefore refused anywhere in the top row.
    const std::size_t back = run.head == kRepeatRun.head ? 1 : columns_;
    if (perCell == 0 && next_ < back) {
      return fail("the token at %d %s", place(token),
                  back == 1 ? "repeats the cell before the plane's first"
                            : "copies the row above the plane's first");
    }
    for (std::size_t cellAt = next_; cellAt < next_ + length; ++cellAt) {
      if (perCell == 1 && !entryAt(at, cellAt)) {
        return false;
      }
      if (perCell == 2) {
        const int byte = byteAt(at);
        if (byte < 0) {
          return notAByte(at);
        }
        cell(cellAt) = static_cast<std::uint8_t>(byte);
      }
      if (perCell == 0) {
        // The source may be a cell this same token has just filled, so the cells must go in
        // ascending order. At 80 columns a copy of 160 cells draws the row above twice.
        cell(cellAt) = cell(cellAt - back);
      }
      at += perCell;
    }
    next_ += length;
  }
  // A plane that ends with this string clears the way for the next: its cells count from 0 again
  // and its first string must bring a new table.
  if (next_ == cells_) {
    ++plane_;
    next_ = 0;
    tableRead_ = false;
    table_.clear();
  }
  return true;
}
