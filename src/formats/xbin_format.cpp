/*
 * Reads an XBin file's cells into a picture, and writes a screen as an uncompressed XBin file.
 * Reading takes sizes and flags from the header, works out where the cell data starts, then feeds
 * it byte by byte to a decoder that keeps its place between calls, so a run may straddle two
 * blocks. The decoder returns false once the picture is full; if it never does, the file is too
 * short.
 */
#include "formats/xbin_format.hpp"

#include <array>
#include <cstdint>

#include "formats/cell_bytes.hpp"
#include "file_bytes.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::string_view kId = "XBIN\x1a";
constexpr std::size_t kHeaderSize = 11;
constexpr std::uint8_t kPaletteFlag = 1;
constexpr std::uint8_t kFontFlag = 2;
constexpr std::uint8_t kCompressedFlag = 4;
constexpr std::uint8_t kNonBlinkFlag = 8;
constexpr std::uint8_t k512CharacterFlag = 16;
constexpr std::uint64_t kPaletteSize = 48;

// Walks the cell data, raw or compressed, a byte at a time, and puts each cell.
class CellDecoder {
 public:
  // The width must not be 0, as put() divides by it; readXbin() refuses such a header before it
  // builds a decoder.
  CellDecoder(Picture* picture, std::uint64_t width, std::uint64_t cells, bool compressed)
      : picture_(picture), width_(width), cells_(cells), compressed_(compressed) {}

  // Takes the next byte; false once every cell is there.
  bool feed(std::uint8_t byte) {
    if (!compressed_) {
      return raw(byte);
    }
    switch (stage_) {
      case Stage::kRunStart:
        // The top two bits are the kind and the low six the length less one, so a run has 1 to 64
        // cells: 0xC4 is kind 3, both bytes repeated, for 5 cells.
        kind_ = byte >> 6U;
        count_ = (byte & 0x3FU) + 1U;
        stage_ = kind_ == kBoth || kind_ == kCharacterRun || kind_ == kAttributeRun
                     ? Stage::kRepeated
                     : Stage::kCellCharacter;
        return true;
      case Stage::kRepeated:
        repeated_ = byte;
        stage_ = kind_ == kBoth ? Stage::kRepeatedAttribute : Stage::kRunByte;
        return true;
      case Stage::kRepeatedAttribute:
        // Both bytes repeat: the whole run is known now.
        for (; count_ > 0; --count_) {
          // A run that reaches the last cell ends here, whatever is left of its count; the stage
          // no longer matters, since the caller stops feeding.
          if (!put(repeated_, byte)) {
            return false;
          }
        }
        stage_ = Stage::kRunStart;
        return true;
      case Stage::kRunByte: {
        // A character run is followed by changing attributes, an attribute run by changing
        // characters: 0x41 0x41 0x07 0x0F puts 'A' twice, with attributes 0x07 and 0x0F.
        const bool more = kind_ == kCharacterRun ? put(repeated_, byte) : put(byte, repeated_);
        if (--count_ == 0) {
          stage_ = Stage::kRunStart;
        }
        return more;
      }
      case Stage::kCellCharacter:
        character_ = byte;
        stage_ = Stage::kCellAttribute;
        return true;
      case Stage::kCellAttribute: {
        const bool more = put(character_, byte);
        stage_ = --count_ == 0 ? Stage::kRunStart : Stage::kCellCharacter;
        return more;
      }
    }
    return true;
  }

  [[nodiscard]] std::uint64_t cellsPut() const { return next_; }

 private:
  enum class Stage : std::uint8_t {
    kRunStart,
    kRepeated,           // the byte a run repeats
    kRepeatedAttribute,  // the attribute of a run that repeats both
    kRunByte,            // the bytes that change within a run
    kCellCharacter,      // an uncompressed run's cells
    kCellAttribute,
  };
  static constexpr unsigned kCharacterRun = 1;
  static constexpr unsigned kAttributeRun = 2;
  static constexpr unsigned kBoth = 3;

  bool raw(std::uint8_t byte) {
    // The first byte arrives with the stage still kRunStart, so anything but kCellAttribute means
    // a character is due.
    if (stage_ != Stage::kCellAttribute) {
      character_ = byte;
      stage_ = Stage::kCellAttribute;
      return true;
    }
    stage_ = Stage::kCellCharacter;
    return put(character_, byte);
  }

  bool put(std::uint8_t character, std::uint8_t attribute) {
    // Cells are numbered along the rows, so a run may go on into the next row: at width 80, cell
    // 165 is column 5 of row 2. Filling the last cell already returns false.
    if (next_ < cells_) {
      picture_->put(next_ % width_, next_ / width_, character, attribute);
      ++next_;
    }
    return next_ < cells_;
  }

  Picture* picture_;
  std::uint64_t width_;
  std::uint64_t cells_;
  bool compressed_;
  Stage stage_ = Stage::kRunStart;
  unsigned kind_ = 0;
  unsigned count_ = 0;
  std::uint8_t repeated_ = 0;
  std::uint8_t character_ = 0;
  std::uint64_t next_ = 0;
};

}  // namespace

bool readXbin(const InputFile& input, Picture* picture, std::string* error) {
  std::array<char, kHeaderSize> header{};
  std::size_t got = 0;
  if (const int readError = input.readAt(0, header.data(), header.size(), got); readError != 0) {
    *error = readErrorText(readError);
    return false;
  }
  if (got < kHeaderSize || std::string_view(header.data(), kId.size()) != kId) {
    *error = "not an XBin file: it does not start with the XBin header";
    return false;
  }
  const std::uint64_t width = readLittleEndian(&header[5], 2);
  const std::uint64_t height = readLittleEndian(&header[7], 2);
  const std::uint64_t fontHeight = static_cast<std::uint8_t>(header[9]);
  const auto flags = static_cast<std::uint8_t>(header[10]);
  if (width == 0 || height == 0) {
    *error = "the XBin header gives the picture no cells";
    return false;
  }
  std::uint64_t start = kHeaderSize;
  // Palette and font are skipped, not used: with both, and 256 characters 16 high, the cells start
  // at 11 + 48 + 4096 = 4155.
  if ((flags & kPaletteFlag) != 0) {
    start += kPaletteSize;
  }
  if ((flags & kFontFlag) != 0) {
    start += ((flags & k512CharacterFlag) != 0 ? 512U : 256U) * fontHeight;
  }
  if ((flags & kNonBlinkFlag) != 0) {
    picture->markIceColors();
  }
  picture->extendTo(width, height);
  CellDecoder decoder(picture, width, width * height, (flags & kCompressedFlag) != 0);
  ByteRange range(input, start, input.size());
  bool more = true;
  for (std::string_view block = range.next(); more && !block.empty(); block = range.next()) {
    for (std::size_t at = 0; more && at < block.size(); ++at) {
      more = decoder.feed(static_cast<std::uint8_t>(block[at]));
    }
  }
  // A failed read can also leave cells missing, so it is reported before the file is called short.
  if (range.error() != 0) {
    *error = readErrorText(range.error());
    return false;
  }
  if (more) {
    FixedText<160> problem;
    problem.appendf("the XBin file ends after %llu of its %llu x %llu cells",
                    static_cast<unsigned long long>(decoder.cellsPut()),
                    static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
    *error = problem.view();
    return false;
  }
  return true;
}

bool writeXbin(const Screen& screen, std::string* bytes, std::string* /*error*/) {
  std::string xbin(kId);
  // Each size goes low byte first with a zero high byte, so it must stay below 256.
  xbin += static_cast<char>(kScreenColumns);
  xbin += '\0';
  xbin += static_cast<char>(kScreenRows);
  xbin += '\0';
  xbin += static_cast<char>(16);  // the VGA font's height, though no font is included
  // No palette, font or compression flag is set, so a reader expects raw cells right after the
  // 11-byte header.
  xbin += static_cast<char>(screen.iceColors ? kNonBlinkFlag : 0);
  *bytes = xbin + cellBytes(screen.cells);
  return true;
}
