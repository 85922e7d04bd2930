#include "formats/picture.hpp"

#include <algorithm>

#include "io/fixed_text.hpp"

namespace {

// Where nothing has been drawn: a space, light grey on black.
constexpr std::uint8_t kBlankCharacter = ' ';
constexpr std::uint8_t kBlankAttribute = 0x07;

bool isBlankCharacter(std::uint8_t character) {
  return character == 0 || character == ' ' || character == 0xFF;
}

}  // namespace

Picture::Picture(const ConversionOptions& options)
    : windowChosen_(options.atColumn.has_value()),
      left_(options.atColumn.value_or(0)),
      top_(windowChosen_ ? options.atRow : 0),
      iceColors_(options.iceColors) {
  clear();
}

void Picture::clear() {
  screen_.cells.charPlane.fill(kBlankCharacter);
  screen_.cells.attrPlane.fill(kBlankAttribute);
  visibleOutside_ = false;
  brightBlankOutside_ = false;
  rows_ = 0;
}

void Picture::extendTo(std::uint64_t columns, std::uint64_t rows) {
  columns_ = std::max(columns_, columns);
  rows_ = std::max(rows_, rows);
}

void Picture::put(std::uint64_t column, std::uint64_t row, std::uint8_t character,
                  std::uint8_t attribute) {
  extendTo(column + 1, row + 1);
  if (column >= left_ && column - left_ < kScreenColumns && row >= top_ &&
      row - top_ < kScreenRows) {
    const auto cell = static_cast<std::size_t>((row - top_) * kScreenColumns + (column - left_));
    screen_.cells.charPlane[cell] = character;
    screen_.cells.attrPlane[cell] = attribute;
    return;
  }
  if (windowChosen_) {
    return;  // left out on purpose
  }
  if (!isBlankCharacter(character) || (attribute & 0x70U) != 0) {
    visibleOutside_ = true;
  } else if ((attribute & 0x80U) != 0) {
    brightBlankOutside_ = true;
  }
}

std::string Picture::finish(Screen& screen) const {
  if (visibleOutside_ || (iceColors_ && brightBlankOutside_)) {
    FixedText<160> problem;
    problem.appendf(
        "the picture is %llu x %llu cells, larger than the 40 x 25 screen; choose the part to "
        "take with --at COLUMN,ROW",
        static_cast<unsigned long long>(columns_), static_cast<unsigned long long>(rows_));
    return std::string(problem.view());
  }
  screen = screen_;
  screen.iceColors = iceColors_;
  return {};
}
