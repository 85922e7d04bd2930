/*
 * Collects cells from a reader into a fixed window while tracking the full size of the picture.
 * Cells outside the window are not stored; without a chosen window they only set flags saying that
 * something would be lost. finish() weighs those flags last, because the meaning of bit 7 may
 * become known after the cells were put.
 */
#include "formats/picture.hpp"

#include <algorithm>

#include "io/fixed_text.hpp"

namespace {

// Where nothing has been drawn: a space, light grey on black.
constexpr std::uint8_t kBlankCharacter = ' ';
constexpr std::uint8_t kBlankAttribute = 0x07;

// Code page 437 draws all three as an empty cell.
bool isBlankCharacter(std::uint8_t character) {
  return character == 0 || character == ' ' || character == 0xFF;
}

}  // namespace

// No window and a window at 0,0 keep the same cells, but only the former refuses a picture with
// visible cells outside.
Picture::Picture(std::optional<CellPosition> window, bool iceColors)
    : windowChosen_(window.has_value()),
      left_(window.value_or(CellPosition{}).column),
      top_(window.value_or(CellPosition{}).row),
      iceColors_(iceColors) {
  clear();
}

void Picture::clear() {
  screen_.cells.charPlane.fill(kBlankCharacter);
  screen_.cells.attrPlane.fill(kBlankAttribute);
  // What these flags recorded has been wiped too. The height starts again from 0, while the width
  // reached so far is kept.
  visibleOutside_ = false;
  brightBlankOutside_ = false;
  rows_ = 0;
}

void Picture::extendTo(std::uint64_t columns, std::uint64_t rows) {
  columns_ = std::max(columns_, columns);
  rows_ = std::max(rows_, rows);
}

void Picture::markWidthGuessed(std::uint64_t columns) { guessedWidth_ = columns; }

void Picture::put(std::uint64_t column, std::uint64_t row, std::uint8_t character,
                  std::uint8_t attribute) {
  extendTo(column + 1, row + 1);
  // The coordinates are unsigned, so each must be compared with the window's edge before
  // subtracting, or it would wrap.
  if (column >= left_ && column - left_ < kScreenColumns && row >= top_ &&
      row - top_ < kScreenRows) {
    // With the window at 80,10, cell (85,12) goes to 2 * 40 + 5 = 85.
    const auto cell = static_cast<std::size_t>((row - top_) * kScreenColumns + (column - left_));
    screen_.cells.charPlane[cell] = character;
    screen_.cells.attrPlane[cell] = attribute;
    return;
  }
  if (windowChosen_) {
    return;  // left out on purpose
  }
  // A blank shows only its background: attribute 0x17 is visible, 0x87 only with iCE colours, 0x07
  // not at all.
  if (!isBlankCharacter(character) || (attribute & 0x70U) != 0) {
    visibleOutside_ = true;
  } else if ((attribute & 0x80U) != 0) {
    brightBlankOutside_ = true;
  }
}

std::string Picture::sizeText() const {
  FixedText<48> size;
  size.appendf("%llu x %llu cells", static_cast<unsigned long long>(columns_),
               static_cast<unsigned long long>(rows_));
  return std::string(size.view());
}

bool Picture::finish(Screen* screen, std::string* error) const {
  FixedText<120> guess;
  if (guessedWidth_ != 0) {
    guess.appendf("; its width of %llu columns is a guess, as the file does not give it: say "
                  "the real one with --columns N",
                  static_cast<unsigned long long>(guessedWidth_));
  }
  // A picture with nothing drawn yet is still a row tall, so that its top-left cell is in it.
  if (windowChosen_ && (left_ >= columns_ || top_ >= std::max<std::uint64_t>(rows_, 1))) {
    FixedText<256> problem;
    problem.appendf("--at %llu,%llu lies outside the picture, which is ",
                    static_cast<unsigned long long>(left_), static_cast<unsigned long long>(top_));
    *error = std::string(problem.view()) + sizeText() + std::string(guess.view());
    return false;
  }
  // put() never sets these flags when a window was chosen, so this refuses only the default one.
  if (visibleOutside_ || (iceColors_ && brightBlankOutside_)) {
    *error = "the picture is " + sizeText() + ", larger than the 40 x 25 screen" +
             std::string(guess.view()) + (guessedWidth_ != 0 ? ", or" : ";") +
             " choose the part to take with --at COLUMN,ROW";
    return false;
  }
  *screen = screen_;
  screen->iceColors = iceColors_;
  return true;
}
