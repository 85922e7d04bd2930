#include "formats/bsave_format.hpp"

#include <array>

#include "formats/bin_format.hpp"
#include "file_bytes.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr char kMark = '\xFD';

}  // namespace

std::string readBsave(const InputFile& input, const ConversionOptions& options, Picture& picture) {
  std::array<char, kHeaderSize> header{};
  std::size_t got = 0;
  if (const int error = input.readAt(0, header.data(), header.size(), got); error != 0) {
    return readErrorText(error);
  }
  if (got < kHeaderSize || header[0] != kMark) {
    return "not a BSAVE file: it does not start with the byte FD";
  }
  const std::uint64_t length = readLittleEndian(&header[5], 2);
  if (kHeaderSize + length > input.size()) {
    FixedText<120> problem;
    problem.appendf("the BSAVE header gives %llu bytes, but only %llu follow it",
                    static_cast<unsigned long long>(length),
                    static_cast<unsigned long long>(input.size() - kHeaderSize));
    return std::string(problem.view());
  }
  // A final odd byte of a memory block is not a cell.
  return readCellBytes(input, kHeaderSize, length / 2, options.columns.value_or(kScreenColumns),
                       picture);
}

std::string writeBsave(const Screen& screen) {
  // Segment B800, offset 0, length 2000 (0x07D0), little-endian.
  return std::string("\xFD\x00\xB8\x00\x00\xD0\x07", kHeaderSize) + cellBytes(screen.cells) +
         kCtrlZ;
}
