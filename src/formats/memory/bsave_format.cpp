#include "formats/memory/bsave_format.hpp"

#include <algorithm>
#include <array>

#include "file_bytes.hpp"
#include "formats/screen/cell_bytes.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr char kMark = '\xFD';
// The segments of the text pages: colour adapters, and monochrome ones.
constexpr std::uint32_t kColourTextSegment = 0xB800;
constexpr std::uint32_t kMonochromeTextSegment = 0xB000;

// The text screen whose video memory is `bytes` long, if any.
const ScreenSize* textScreenOfBytes(std::uint64_t bytes) {
  const auto* text = std::find_if(kTextScreens.begin(), kTextScreens.end(),
                                  [bytes](ScreenSize size) { return 2 * size.cells() == bytes; });
  return text != kTextScreens.end() ? text : nullptr;
}

}  // namespace

bool readBsave(const InputFile& input, std::optional<ScreenSize> size,
               std::optional<std::uint32_t> columns, Picture* picture, std::string* error) {
  std::array<char, kHeaderSize> header{};
  std::size_t got = 0;
  if (const int readError = input.readAt(0, header.data(), header.size(), got); readError != 0) {
    *error = readErrorText(readError);
    return false;
  }
  if (got == 0 || header[0] != kMark) {
    *error = "not a BSAVE file: it does not start with the byte FD";
    return false;
  }
  if (got < kHeaderSize) {
    *error = "the file ends within its 7-byte BSAVE header";
    return false;
  }
  const std::uint32_t segment = readLittleEndian(&header[1], 2);
  const std::uint32_t offset = readLittleEndian(&header[3], 2);
  const std::uint64_t length = readLittleEndian(&header[5], 2);
  FixedText<256> problem;
  if (segment != kColourTextSegment && segment != kMonochromeTextSegment) {
    problem.appendf("the BSAVE file holds memory from segment %04X, not a text screen (segment "
                    "B800, or B000 for monochrome)",
                    segment);
  } else if (offset != 0) {
    // The page starts at offset 0: a block from elsewhere, an odd offset above all, does not
    // start with the top-left cell's character.
    problem.appendf("the BSAVE file holds memory from offset %04X of segment %04X, not the text "
                    "page from its start (offset 0000)",
                    offset, segment);
  } else if (length < 2) {
    problem.appendf("the BSAVE header gives a length of %llu byte%s, too short for a cell",
                    static_cast<unsigned long long>(length), length == 1 ? "" : "s");
  } else if (kHeaderSize + length > input.size()) {
    problem.appendf("the BSAVE header gives %llu bytes, but only %llu follow it",
                    static_cast<unsigned long long>(length),
                    static_cast<unsigned long long>(input.size() - kHeaderSize));
  }
  if (!problem.view().empty()) {
    *error = problem.view();
    return false;
  }
  // The text screen of this many bytes, or the size the user gives; else, as the page of a
  // screen mode this reader does not know, as wide as the user says or 40.
  std::uint64_t width = 0;
  std::uint64_t cells = length / 2;  // a final odd byte of a memory block is not a cell
  if (size) {
    width = size->columns;
    cells = std::min(cells, size->cells());
  } else if (const ScreenSize* text = textScreenOfBytes(2 * cells)) {
    width = columns.value_or(text->columns);
  } else if (columns) {
    width = *columns;
  } else {
    problem.appendf("the BSAVE image holds %llu bytes, not a text screen of %s cells (2000, "
                    "4000, 6880 or 8000 bytes); say its size with --size COLUMNSxROWS",
                    static_cast<unsigned long long>(length), kTextScreenNames);
    *error = problem.view();
    return false;
  }
  return readCellBytes(input, kHeaderSize, cells, width, picture, error);
}

bool writeBsave(const Screen& screen, std::string* bytes, std::string* error) {
  if (!isTextScreen(screen.size)) {
    FixedText<160> problem;
    problem.appendf("a BSAVE image of video memory holds a text screen of %s cells, not %u x %u",
                    kTextScreenNames, screen.size.columns, screen.size.rows);
    *error = problem.view();
    return false;
  }
  // Segment B800, offset 0, and the length: the page that BLOAD puts back on the screen.
  std::array<char, kHeaderSize> header{kMark};
  putLittleEndian(&header[1], kColourTextSegment, 2);
  putLittleEndian(&header[5], static_cast<std::uint32_t>(screen.cells.size()), 2);
  bytes->assign(header.data(), header.size());
  appendBytes(screen.cells.data(), screen.cells.size(), bytes);
  *bytes += kCtrlZ;
  return true;
}
