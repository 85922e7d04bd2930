// A picture as a reader walks through it. Read whole, it grows as it is drawn, up to
// kLargestPictureCells, two bytes a cell; past that its cells are let go, and only its size is
// kept as the reader goes on to the end. Read through a window (--size, --at), only the window
// is kept, so memory stays fixed whatever the picture's size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/screen/screen.hpp"

// The rows a cursor counts to: rows beyond this are all one, for no picture is that tall, and
// a count kept below it cannot overflow.
inline constexpr std::uint64_t kRowLimit = std::uint64_t{1} << 40U;

// A cell of a picture, counted from 0 across and down.
struct CellPosition {
  std::uint64_t column = 0;
  std::uint64_t row = 0;
};

// The part of a picture that becomes the screen: its top-left cell and its size.
struct Window {
  CellPosition at;
  ScreenSize size{40, 25};
};

class Picture {
 public:
  // `window`: the part the user chose, if any; else the picture is read whole. `iceColors`:
  // bit 7 is a bright background whatever the input says.
  Picture(std::optional<Window> window, bool iceColors);

  // The picture is at least this large, whether or not its cells are put. The width is known
  // before the first cell is put and does not change. Returns false, and the picture is too
  // large, when a picture read whole would pass kLargestPictureCells: a reader that knows its
  // whole size by then can stop, and one that does not reads on for it.
  bool extendTo(std::uint64_t columns, std::uint64_t rows);

  // Sets cell (column, row), counted from 0, to a character and an attribute, where it lies
  // within the width; the picture grows down to it. No cell is kept once it is too large.
  void put(std::uint64_t column, std::uint64_t row, std::uint8_t character, std::uint8_t attribute);

  // Puts `count` copies of one cell from cell `first` on, counted in reading order across the
  // picture's width. Through a window, only the cells within it are visited, so that a long
  // run costs no more than the window holds.
  void putRun(std::uint64_t first, std::uint64_t count, std::uint8_t character,
              std::uint8_t attribute);

  // Everything put so far is wiped out, as an ANSI clear-screen does: a picture that was too
  // large is blank again, and may be drawn anew.
  void clear();

  // The picture is read whole, not through a window.
  [[nodiscard]] bool readWhole() const { return !window_; }

  // A picture read whole has passed kLargestPictureCells: its cells are no longer kept.
  [[nodiscard]] bool tooLarge() const { return tooLarge_; }

  // The picture is read only to be described (--info): finish() gives one too large to
  // convert as its size, without its cells, rather than refuse it.
  void readToDescribe() { describing_ = true; }
  [[nodiscard]] bool describing() const { return describing_; }

  // The input says that bit 7 is a bright background (a SAUCE or XBin flag).
  void markIceColors() { iceColors_ = true; }
  [[nodiscard]] bool iceColors() const { return iceColors_; }

  // The input does not say how wide the picture is, and the reader guessed it (`columns`):
  // a refusal about the picture's size then says so and points at --columns.
  void markWidthGuessed(std::uint64_t columns) { guessedWidth_ = columns; }
  [[nodiscard]] bool widthGuessed() const { return guessedWidth_ != 0; }

  // What travels with the cells.
  void setPalette(const Palette& palette) { palette_ = palette; }
  void setFont(Font font) { font_ = std::move(font); }
  void setSauceText(SauceText text) { sauce_ = std::move(text); }
  // It was read from a packed listing.
  void markPackedListing() { packedListing_ = true; }
  // A line for the user about how the input was read, said once it has been read whole (for
  // instance, that colours were approximated): `note` without the program's and file's names.
  void addNote(std::string note) { notes_.push_back(std::move(note)); }
  // What --info tells of the picture beyond the rest: "no code page 437 form", say, and its
  // count.
  void addDetail(std::string name, std::string value) {
    details_.emplace_back(std::move(name), std::move(value));
  }
  // The text encoding the input was read in ("code page 437", "UTF-8"), for the formats that
  // may come in either; else "".
  void setEncoding(std::string_view encoding) { encoding_ = encoding; }

  [[nodiscard]] std::uint64_t columns() const { return columns_; }
  // The columns that the cells put so far reach across: the rightmost one, plus 1.
  [[nodiscard]] std::uint64_t columnsUsed() const { return columnsUsed_; }
  [[nodiscard]] std::uint64_t rows() const { return rows_; }

  // Moves the picture, or its window, into `screen` and returns true; or sets `error` to why
  // it cannot be had: too large to read whole (unless it is read to be described), or a
  // window wholly outside the picture.
  bool finish(Screen* screen, std::string* error);

  // "; its width of N columns is a guess, ...: say the real one with --columns N" when the
  // width was guessed, else "": for the messages about the picture's size.
  [[nodiscard]] std::string guessNote() const;

 private:
  [[nodiscard]] std::string sizeText() const;
  std::uint8_t* cellOf(std::uint64_t column, std::uint64_t row);

  std::optional<Window> window_;
  bool iceColors_;
  std::uint64_t columns_ = 0;
  std::uint64_t rows_ = 0;
  std::uint64_t columnsUsed_ = 0;
  std::uint64_t guessedWidth_ = 0;  // 0: the width is known
  bool tooLarge_ = false;
  bool describing_ = false;
  // Read whole: the rows in blocks of `blockRows_`, each made when it is first drawn in, so
  // that a picture costs what it holds. Through a window: one block, the window.
  std::uint64_t blockRows_ = 0;
  std::vector<std::vector<std::uint8_t>> blocks_;
  std::optional<Palette> palette_;
  std::optional<Font> font_;
  SauceText sauce_;
  bool packedListing_ = false;
  std::vector<std::string> notes_;
  std::vector<std::pair<std::string, std::string>> details_;
  std::string encoding_;
};
