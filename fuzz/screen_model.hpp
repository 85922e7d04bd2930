// The plain second reading that the format fuzz targets hold cellconv's readers to: the whole
// picture kept in a map, cut to its window at the end, with the same rules for what may not be
// cut away. Slow and simple on purpose; the fuzzer's inputs are small.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "convert/conversion.hpp"
#include "formats/screen/screen.hpp"
#include "require.hpp"

struct ModelPicture {
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<std::uint8_t, std::uint8_t>> cells;
  std::uint64_t columns = 0;
  std::uint64_t rows = 0;
  // The most cells the picture had since it was last cleared: one read whole past the bound is
  // refused, unless a clear wiped it out.
  std::uint64_t mostCells = 0;
  bool ice = false;

  void put(std::uint64_t column, std::uint64_t row, std::uint8_t character, std::uint8_t attribute) {
    if (column >= columns) {
      return;  // beyond the picture's width
    }
    cells[{column, row}] = {character, attribute};
    extendTo(column + 1, row + 1);
  }

  // The reader knows the picture to be at least this large.
  void extendTo(std::uint64_t atLeastColumns, std::uint64_t atLeastRows) {
    columns = std::max(columns, atLeastColumns);
    rows = std::max(rows, atLeastRows);
    mostCells = std::max(mostCells, columns * rows);
  }

  void clear() {
    cells.clear();
    rows = 0;
    mostCells = 0;
  }

  // The whole picture, or its window; nothing when a picture read whole grew past the bound,
  // or when the window chosen lies outside the picture (which is at least one row tall).
  [[nodiscard]] std::optional<Screen> finish(const ConversionOptions& options) const {
    const std::optional<Window> window = options.window();
    if (!window && mostCells > kLargestPictureCells) {
      return std::nullopt;
    }
    const std::uint64_t left = window ? window->at.column : 0;
    const std::uint64_t top = window ? window->at.row : 0;
    if (window && (left >= columns || top >= std::max<std::uint64_t>(rows, 1))) {
      return std::nullopt;
    }
    const ScreenSize size =
        window ? window->size
               : ScreenSize{static_cast<std::uint32_t>(columns),
                            static_cast<std::uint32_t>(std::max<std::uint64_t>(rows, 1))};
    Screen screen = Screen::blank(size);
    screen.iceColors = ice || options.iceColors;
    for (const auto& [where, cell] : cells) {
      if (where.first >= left && where.first - left < size.columns && where.second >= top &&
          where.second - top < size.rows) {
        const auto at = static_cast<std::size_t>((where.second - top) * size.columns +
                                                 (where.first - left));
        screen.cells[2 * at] = cell.first;
        screen.cells[2 * at + 1] = cell.second;
      }
    }
    return screen;
  }
};

// Options taken from the fuzzer's first two bytes, which are then dropped: a width or none, a
// window or none, iCE colours or not.
inline ConversionOptions optionsFrom(std::string& bytes) {
  ConversionOptions options;
  if (bytes.size() < 2) {
    return options;
  }
  const auto choice = static_cast<std::uint8_t>(bytes[0]);
  const auto value = static_cast<std::uint8_t>(bytes[1]);
  if ((choice & 1U) != 0) {
    options.columns = 1U + value;
  }
  if ((choice & 2U) != 0) {
    options.at = CellPosition{value % 50U, (choice >> 4U) % 4U};
    if ((choice & 8U) != 0) {
      options.size = ScreenSize{1U + value % 90U, 1U + (choice >> 4U)};
    }
  }
  options.iceColors = (choice & 4U) != 0;
  bytes.erase(0, 2);
  return options;
}

// cellconv's reading of `bytes` as `format`, through a file of its own in memory.
inline std::pair<std::string, Screen> readThroughCellconv(Format format, const std::string& bytes,
                                                          const ConversionOptions& options) {
  const int fd = memfd_create("fuzz-picture", 0);
  require(fd >= 0, "memfd_create succeeds");
  require(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
          "the input is written whole");
  Screen screen;
  std::string problem;
  readScreen(&format, FormatOrigin::kGiven, "/proc/self/fd/" + std::to_string(fd), options,
             &screen, &problem);
  close(fd);
  return {problem, screen};
}

inline bool sameScreen(const Screen& a, const Screen& b) {
  return a.size == b.size && a.cells == b.cells && a.iceColors == b.iceColors;
}

// What is accepted is written in the same format and read back as the same screen.
inline void requireRoundTrip(Format format, const Screen& screen) {
  OutputText out;
  std::string problem;
  if (!writeScreen(format, screen, ConversionOptions{}, &out, &problem)) {
    return;  // a format may not hold every screen (ANSI's controls, BIN's odd widths)
  }
  const std::string& written = out.text();
  const auto [again, back] = readThroughCellconv(format, written, ConversionOptions{});
  require(again.empty(), "what cellconv writes, it reads");
  // BSAVE holds only the cells; the other formats record iCE colours too.
  Screen expected = screen;
  expected.iceColors = format != Format::kBsave && screen.iceColors;
  require(sameScreen(back, expected), "what cellconv writes reads back as the same screen");
}

// The reader accepts exactly what the model accepts, with the same screen, and that screen
// round-trips through the same format.
inline void requireAgreement(Format format, const std::string& problem, const Screen& screen,
                             const std::optional<Screen>& expected) {
  require(problem.empty() == expected.has_value(), "the reader refuses what the model refuses");
  if (expected) {
    require(sameScreen(*expected, screen), "the reader agrees with the model");
    requireRoundTrip(format, screen);
  }
}

inline std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8U | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The SAUCE record at the end of `bytes`, if any, and where the picture ends.
struct ModelSauce {
  bool present = false;
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::uint32_t width = 0;
  bool ice = false;
  std::size_t pictureEnd = 0;
};

inline ModelSauce modelSauce(const std::string& bytes) {
  ModelSauce sauce;
  sauce.pictureEnd = bytes.size();
  if (bytes.size() < 128 || bytes.compare(bytes.size() - 128, 7, "SAUCE00") != 0) {
    return sauce;
  }
  const std::size_t record = bytes.size() - 128;
  sauce.present = true;
  sauce.dataType = static_cast<std::uint8_t>(bytes[record + 94]);
  sauce.fileType = static_cast<std::uint8_t>(bytes[record + 95]);
  sauce.width = littleEndian(bytes, record + 96, 2);
  sauce.ice = (bytes[record + 105] & 1) != 0;
  std::size_t end = record;
  const std::size_t comments = static_cast<std::uint8_t>(bytes[record + 104]);
  if (comments != 0 && 5 + 64 * comments <= end &&
      bytes.compare(end - 5 - 64 * comments, 5, "COMNT") == 0) {
    end -= 5 + 64 * comments;
  }
  if (end > 0 && bytes[end - 1] == '\x1a') {
    --end;
  }
  sauce.pictureEnd = end;
  return sauce;
}
