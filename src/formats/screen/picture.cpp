/*
 * Gathers the cells a reader draws and hands them over as a Screen. put() and putRun() have
 * extendTo() settle the size, then cellOf() finds the bytes, either in a window's single block or
 * in blocks of rows made on demand. A picture read whole that passes the limit loses its blocks
 * but goes on counting its size, which finish() refuses or reports. extendTo() must set the width
 * before the first cell, as the blocks are laid out by it, and finish() comes last, since it moves
 * the contents out.
 */
#include "formats/screen/picture.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "io/fixed_text.hpp"

namespace {

// Cells in a block of rows of a picture read whole, at least a row: 256 KiB, large enough that
// the C library maps each from the system and gives it back when freed, so that a block moved
// into the screen no longer counts.
constexpr std::uint64_t kBlockCells = std::uint64_t{1} << 17U;

std::vector<std::uint8_t> blankCells(std::uint64_t cells) {
  std::vector<std::uint8_t> bytes(2 * static_cast<std::size_t>(cells), kBlankCharacter);
  for (std::size_t at = 1; at < bytes.size(); at += 2) {
    bytes[at] = kBlankAttribute;
  }
  return bytes;
}

}  // namespace

Picture::Picture(std::optional<Window> window, bool iceColors)
    : window_(window), iceColors_(iceColors) {
  // The window's block is made at once, because cellOf(), clear() and finish() use blocks_[0]
  // without checking for it.
  if (window_) {
    blocks_.push_back(blankCells(window_->size.cells()));
  }
}

bool Picture::extendTo(std::uint64_t columns, std::uint64_t rows) {
  // Settled while the width is still 0, then kept, since cellOf() divides by it. At 80 columns a
  // block has 131072 / 80 = 1638 rows; a picture wider than 131072 gets one row a block.
  if (columns_ == 0 && !window_) {
    blockRows_ = std::max<std::uint64_t>(1, kBlockCells / std::max<std::uint64_t>(columns, 1));
  }
  columns_ = std::max(columns_, columns);
  rows_ = std::max(rows_, rows);
  // Exactly 4,000,000 cells are still kept, such as 80 x 50,000; one row more is too large. A
  // window is exempt, its memory being fixed.
  if (!window_ && !tooLarge_ && columns_ * rows_ > kLargestPictureCells) {
    tooLarge_ = true;
    std::vector<std::vector<std::uint8_t>>().swap(blocks_);  // the cells are let go
  }
  return !tooLarge_;
}

// Finds the two bytes of a cell, or null when it lies outside the window. Read whole, the caller
// must have had true from extendTo(), which sets blockRows_ and columns_.
std::uint8_t* Picture::cellOf(std::uint64_t column, std::uint64_t row) {
  if (window_) {
    const Window& window = *window_;
    // Each lower bound is tested before its subtraction, which would otherwise wrap. In a 40 x 25
    // window at column 10, row 5, cell (12, 6) is at byte 2 x (1 x 40 + 2) = 84.
    if (column < window.at.column || column - window.at.column >= window.size.columns ||
        row < window.at.row || row - window.at.row >= window.size.rows) {
      return nullptr;
    }
    return &blocks_[0][2 * ((row - window.at.row) * window.size.columns +
                            (column - window.at.column))];
  }
  const auto block = static_cast<std::size_t>(row / blockRows_);
  // Blocks passed over stay empty and hold no cells until drawn in; finish() writes them as
  // blanks. At 80 columns, row 2000 is row 362 of block 1.
  if (block >= blocks_.size()) {
    blocks_.resize(block + 1);
  }
  if (blocks_[block].empty()) {
    blocks_[block] = blankCells(blockRows_ * columns_);
  }
  return &blocks_[block][2 * ((row % blockRows_) * columns_ + column)];
}

void Picture::put(std::uint64_t column, std::uint64_t row, std::uint8_t character,
                  std::uint8_t attribute) {
  // The column is tested first, so that a cell beyond the width cannot widen the picture and upset
  // the layout of its blocks. A cell outside the window still makes the picture grow down.
  if (column >= columns_ || !extendTo(column + 1, row + 1)) {
    return;
  }
  columnsUsed_ = std::max(columnsUsed_, column + 1);
  if (std::uint8_t* cell = cellOf(column, row)) {
    cell[0] = character;
    cell[1] = attribute;
  }
}

void Picture::putRun(std::uint64_t first, std::uint64_t count, std::uint8_t character,
                     std::uint8_t attribute) {
  if (columns_ == 0 || count == 0) {
    return;
  }
  // At width 80, a run of 10 from cell 75 ends at cell 84: columns 75-79 of row 0, then 0-4 of row
  // 1. A count of 0 has been turned away above, as the - 1 relies on.
  const std::uint64_t last = first + count - 1;
  std::uint64_t firstRow = first / columns_;
  std::uint64_t lastRow = last / columns_;
  if (!extendTo(columns_, lastRow + 1)) {
    return;
  }
  std::uint64_t left = 0;
  std::uint64_t right = columns_;  // past the last column visited
  // Clips the run to the window. A run wholly above or below it leaves firstRow past lastRow, and
  // the loop does nothing; a window beyond the width leaves left equal to right.
  if (window_) {
    const Window& window = *window_;
    firstRow = std::max<std::uint64_t>(firstRow, window.at.row);
    lastRow = std::min<std::uint64_t>(lastRow, window.at.row + window.size.rows - 1);
    left = std::min<std::uint64_t>(window.at.column, columns_);
    right = std::min<std::uint64_t>(window.at.column + window.size.columns, columns_);
  }
  for (std::uint64_t row = firstRow; row <= lastRow; ++row) {
    const std::uint64_t from = std::max(left, row == first / columns_ ? first % columns_ : 0);
    const std::uint64_t to =
        std::min(right, row == last / columns_ ? last % columns_ + 1 : columns_);
    // Past this test the span is not empty and lies within the window, so cellOf() gives no null.
    if (from >= to) {
      continue;
    }
    columnsUsed_ = std::max(columnsUsed_, to);
    // A row's cells lie side by side, whole or in the window.
    std::uint8_t* cell = cellOf(from, row);
    for (std::uint64_t column = from; column < to; ++column, cell += 2) {
      cell[0] = character;
      cell[1] = attribute;
    }
  }
}

// The width and blockRows_ stay as they were, so drawing can go on at once; only the height starts
// again from 0.
void Picture::clear() {
  if (window_) {
    blocks_[0] = blankCells(window_->size.cells());
  } else {
    blocks_.clear();
    tooLarge_ = false;
  }
  rows_ = 0;
}

std::string Picture::sizeText() const {
  FixedText<48> size;
  size.appendf("%llu x %llu cells", static_cast<unsigned long long>(columns_),
               static_cast<unsigned long long>(rows_));
  return std::string(size.view());
}

std::string Picture::guessNote() const {
  if (guessedWidth_ == 0) {
    return {};
  }
  FixedText<120> note;
  note.appendf("; its width of %llu columns is a guess, as the file does not give it: say the "
               "real one with --columns N",
               static_cast<unsigned long long>(guessedWidth_));
  return std::string(note.view());
}

// Nothing is written to `screen` on failure: the result is built apart and moved in at the end.
bool Picture::finish(Screen* screen, std::string* error) {
  if (tooLarge_ && !describing_) {
    FixedText<80> most;
    most.appendf("%llu", static_cast<unsigned long long>(kLargestPictureCells));
    *error = "the picture is " + sizeText() + ", more than the " + std::string(most.view()) +
             " read whole" + guessNote() + "; take a part of it with --size COLUMNSxROWS and "
             "--at COLUMN,ROW";
    return false;
  }
  Screen result;
  if (tooLarge_) {
    // Only its size, to be described.
    result.size = {static_cast<std::uint32_t>(columns_), 0};
    // A new Screen comes with 2000 cell bytes, which must go, as its size here has no rows.
    result.cells.clear();
    result.tooLargeRows = rows_;
  } else if (window_) {
    // A picture with nothing drawn yet is still a row tall, so that its top-left cell is in it.
    const CellPosition at = window_->at;
    // Only the window's top-left cell must be in the picture. For 80 x 25, --at 79,24 is accepted,
    // and the cells past the edge stay blank.
    if (at.column >= columns_ || at.row >= std::max<std::uint64_t>(rows_, 1)) {
      FixedText<96> where;
      where.appendf("--at %llu,%llu lies outside the picture, which is ",
                    static_cast<unsigned long long>(at.column),
                    static_cast<unsigned long long>(at.row));
      *error = std::string(where.view()) + sizeText() + guessNote();
      return false;
    }
    result.size = window_->size;
    result.cells = std::move(blocks_[0]);
  } else {
    // Moved a block at a time, so that the picture is never held twice over.
    result.size = {static_cast<std::uint32_t>(columns_),
                   static_cast<std::uint32_t>(std::max<std::uint64_t>(rows_, 1))};
    const std::size_t rowBytes = 2 * static_cast<std::size_t>(columns_);
    result.cells.clear();
    // Reserved in full, so that no insert makes the vector grow and hold an old and a new copy
    // together.
    result.cells.reserve(rowBytes * result.size.rows);
    for (std::uint64_t row = 0; row < result.size.rows; row += blockRows_) {
      const auto block = static_cast<std::size_t>(row / blockRows_);
      // The last block may be used in part: 80 x 2000 takes 1638 rows, then 362.
      const std::uint64_t rowsHere = std::min(blockRows_, result.size.rows - row);
      if (block < blocks_.size() && !blocks_[block].empty()) {
        result.cells.insert(result.cells.end(), blocks_[block].begin(),
                            blocks_[block].begin() + static_cast<std::ptrdiff_t>(rowsHere * rowBytes));
        // Swapped rather than cleared, since clear() would keep the block's memory.
        std::vector<std::uint8_t>().swap(blocks_[block]);
      } else {
        const std::vector<std::uint8_t> blank = blankCells(rowsHere * columns_);
        result.cells.insert(result.cells.end(), blank.begin(), blank.end());
      }
    }
  }
  blocks_.clear();
  result.iceColors = iceColors_;
  result.palette = palette_;
  result.font = font_;
  result.sauce = sauce_;
  result.guessedWidth = static_cast<std::uint32_t>(guessedWidth_);
  result.packedListing = packedListing_;
  result.notes = std::move(notes_);
  result.details = std::move(details_);
  result.encoding = std::move(encoding_);
  *screen = std::move(result);
  return true;
}
