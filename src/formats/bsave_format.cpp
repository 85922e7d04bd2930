/*
 * Converts between a BSAVE memory dump of a text page and the program's own screens. Reading
 * checks the whole header first and only then lets readCellBytes fill the picture, so a refused
 * header leaves the picture untouched. Writing puts one fixed header before the bytes from
 * cellBytes.
 */
#include "formats/bsave_format.hpp"

#include <array>

#include "file_bytes.hpp"
#include "formats/cell_bytes.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr char kMark = '\xFD';
// The segments of the text pages: colour adapters, and monochrome ones.
constexpr std::uint32_t kColourTextSegment = 0xB800;
constexpr std::uint32_t kMonochromeTextSegment = 0xB000;

}  // namespace

bool readBsave(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
               std::string* error) {
  std::array<char, kHeaderSize> header{};
  std::size_t got = 0;
  if (const int readError = input.readAt(0, header.data(), header.size(), got); readError != 0) {
    *error = readErrorText(readError);
    return false;
  }
  // The mark is tested before the size, so an empty file is reported as not BSAVE, and only one
  // that starts with FD as cut short.
  if (got == 0 || header[0] != kMark) {
    *error = "not a BSAVE file: it does not start with the byte FD";
    return false;
  }
  if (got < kHeaderSize) {
    *error = "the file ends within its 7-byte BSAVE header";
    return false;
  }
  // Bytes 00 B8 read as B800. The offset in header[3] and header[4] is not looked at.
  const std::uint32_t segment = readLittleEndian(&header[1], 2);
  const std::uint64_t length = readLittleEndian(&header[5], 2);
  FixedText<160> problem;
  if (segment != kColourTextSegment && segment != kMonochromeTextSegment) {
    problem.appendf("the BSAVE file holds memory from segment %04X, not a text screen (segment "
                    "B800, or B000 for monochrome)",
                    segment);
  } else if (length < 2) {
    problem.appendf("the BSAVE header gives a length of %llu byte%s, too short for a cell",
                    static_cast<unsigned long long>(length), length == 1 ? "" : "s");
  } else if (kHeaderSize + length > input.size()) {
    // Only a shortage is an error: bytes after the declared length, such as the final Ctrl-Z, are
    // ignored.
    problem.appendf("the BSAVE header gives %llu bytes, but only %llu follow it",
                    static_cast<unsigned long long>(length),
                    static_cast<unsigned long long>(input.size() - kHeaderSize));
  }
  if (!problem.view().empty()) {
    *error = problem.view();
    return false;
  }
  if (!columns) {
    picture->markWidthGuessed(kScreenColumns);
  }
  // A final odd byte of a memory block is not a cell.
  return readCellBytes(input, kHeaderSize, length / 2, columns.value_or(kScreenColumns), picture,
                       error);
}

// The header literal contains zero bytes, so its size is passed explicitly; without it the string
// would end after FD.
bool writeBsave(const Screen& screen, std::string* bytes, std::string* /*error*/) {
  // Segment B800, offset 0, length 2000 (0x07D0), little-endian.
  *bytes = std::string("\xFD\x00\xB8\x00\x00\xD0\x07", kHeaderSize) + cellBytes(screen.cells) +
           kCtrlZ;
  return true;
}
