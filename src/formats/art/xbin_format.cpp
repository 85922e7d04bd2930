/*
 * Turns XBin bytes into a picture and a screen back into XBin bytes. Reading checks the header,
 * settles the size, then steps `start` past the palette and font that the flags announce, so that
 * the cells begin where the last part ended. The cells pass a byte at a time through a decoder
 * that keeps its place between blocks, since a run may straddle two of them. Writing lays the
 * parts down in the same order in one string, with raw cells.
 */
#include "formats/art/xbin_format.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "formats/screen/cell_bytes.hpp"
#include "formats/art/sauce.hpp"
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
// The reader steps over this many bytes after filling the palette's levels, so it has to equal
// their size.
constexpr std::uint64_t kPaletteSize = 48;

// Walks the cell data, raw or compressed, a byte at a time, and puts each cell.
class CellDecoder {
 public:
  // `width` must not be 0, because placing a cell divides by it; `cells` is the count at which
  // decoding stops.
  CellDecoder(Picture* picture, std::uint64_t width, std::uint64_t cells, bool compressed)
      : picture_(picture), width_(width), cells_(cells), compressed_(compressed) {}

  // Takes the next byte; false once every cell is there.
  bool feed(std::uint8_t byte) {
    if (!compressed_) {
      return raw(byte);
    }
    switch (stage_) {
      case Stage::kRunStart:
        kind_ = byte >> 6U;
        // The top two bits choose the kind and the low six hold the length less one, so a run has
        // 1 to 64 cells: 0xC4 gives kind 3 and 5 cells.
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
          // The last cell of the picture ends the run early, so a run that is too long cannot
          // write beyond the picture.
          if (!put(repeated_, byte)) {
            return false;
          }
        }
        stage_ = Stage::kRunStart;
        return true;
      case Stage::kRunByte: {
        // One half of the cell is fixed and this byte is the other. The bytes 0x41, 0x58, 0x07,
        // 0x1F are a run of two cells with character 0x58, first in attribute 0x07, then in 0x1F.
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
        // The count falls once for each pair of bytes, not for each byte; at 0 the next byte
        // starts a new run.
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

  // Pairs up bytes without run headers. The initial stage, kRunStart, counts here as waiting for a
  // character, so raw data needs no stage of its own.
  bool raw(std::uint8_t byte) {
    if (stage_ != Stage::kCellAttribute) {
      character_ = byte;
      stage_ = Stage::kCellAttribute;
      return true;
    }
    stage_ = Stage::kCellCharacter;
    return put(character_, byte);
  }

  // Cells fill row by row: at width 80, cell 165 lands in column 5 of row 2. The result is already
  // false for the call that places the last cell, which lets the caller stop without reading
  // further bytes.
  bool put(std::uint8_t character, std::uint8_t attribute) {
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

// What a palette or font that the file ends within is told.
std::string endsWithin(const char* what) { return std::string("the XBin file ends within its ") + what; }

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
  // A width of 0 would be a division by zero in the decoder, and a picture without cells would
  // leave it nothing to finish on.
  if (width == 0 || height == 0) {
    *error = "the XBin header gives the picture no cells";
    return false;
  }
  if ((flags & kFontFlag) != 0 && fontHeight == 0) {
    *error = "the XBin header gives its font a height of 0 pixels";
    return false;
  }
  if ((flags & kNonBlinkFlag) != 0) {
    picture->markIceColors();
  }
  if (!picture->extendTo(width, height)) {
    return true;  // too large: the picture says so, and nothing more is read
  }
  // What follows the picture: a SAUCE record is no part of its palette, font or cells.
  SauceScan scan;
  if (!scanSauce(input, &scan, error)) {
    return false;
  }
  // Just the words are taken from the record; the size and the colours' meaning come from the XBin
  // header.
  if (scan.sauce) {
    picture->setSauceText(scan.sauce->text);
  }
  std::uint64_t start = kHeaderSize;
  if ((flags & kPaletteFlag) != 0) {
    Palette palette;
    // The picture's end is the limit here, not the file's, so that a record's bytes are not taken
    // for colours.
    if (!readPart(input, start, scan.pictureEnd, palette.levels.data(), palette.levels.size(),
                  endsWithin("palette"), error)) {
      return false;
    }
    picture->setPalette(palette);
    start += kPaletteSize;
  }
  if ((flags & kFontFlag) != 0) {
    Font font;
    font.height = static_cast<std::uint8_t>(fontHeight);
    font.characters = (flags & k512CharacterFlag) != 0 ? 512 : 256;
    // A character takes one byte for each pixel row: 256 characters of height 16 make 4096 bytes.
    font.bitmaps.resize(std::size_t{font.characters} * font.height);
    if (!readPart(input, start, scan.pictureEnd, font.bitmaps.data(), font.bitmaps.size(),
                  endsWithin("font"), error)) {
      return false;
    }
    // This must come before the move below, which gives the bitmaps away and their size with them.
    start += font.bitmaps.size();
    picture->setFont(std::move(font));
  }
  CellDecoder decoder(picture, width, width * height, (flags & kCompressedFlag) != 0);
  // The picture may end before `start` in a short file; the larger of the two makes the range
  // empty instead of reversed.
  ByteRange range(input, start, std::max(start, scan.pictureEnd));
  bool more = true;
  for (std::string_view block = range.next(); more && !block.empty(); block = range.next()) {
    for (std::size_t at = 0; more && at < block.size(); ++at) {
      more = decoder.feed(static_cast<std::uint8_t>(block[at]));
    }
  }
  // Tested before the cell count, so that a failed read is not reported as a file that is too
  // short.
  if (range.error() != 0) {
    *error = readErrorText(range.error());
    return false;
  }
  // Cells are still missing. Bytes left over after the last cell are no error, as the loop has
  // stopped by then.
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

// Has to add up the same parts that writeXbin puts before the cells: with a palette and a
// 256-character font of height 16, 11 + 48 + 4096 = 4155.
std::size_t xbinCellsStart(const Screen& screen) {
  return kHeaderSize + (screen.palette ? kPaletteSize : 0) +
         (screen.font ? screen.font->bitmaps.size() : 0);
}

bool writeXbin(const Screen& screen, std::string* bytes, std::string* error) {
  // The header gives each dimension two bytes, and a larger one would not fit.
  if (screen.size.columns > 0xFFFF || screen.size.rows > 0xFFFF) {
    *error = "an XBin file holds at most 65535 x 65535 cells";
    return false;
  }
  std::array<char, kHeaderSize> header{};
  kId.copy(header.data(), kId.size());
  putLittleEndian(&header[5], screen.size.columns, 2);
  putLittleEndian(&header[7], screen.size.rows, 2);
  // The compressed flag stays clear, which matches the raw cells appended below.
  std::uint8_t flags = screen.iceColors ? kNonBlinkFlag : 0;
  // The font's height; 16, the VGA font's, where no font is included.
  header[9] = static_cast<char>(screen.font ? screen.font->height : 16);
  if (screen.palette) {
    flags |= kPaletteFlag;
  }
  if (screen.font) {
    flags |= kFontFlag;
    if (screen.font->characters == 512) {
      flags |= k512CharacterFlag;
    }
  }
  header[10] = static_cast<char>(flags);
  const std::size_t pictureSize = xbinCellsStart(screen) + screen.cells.size();
  // Made in one piece, so that a large picture is not held twice more.
  std::string xbin;
  // Room for the Ctrl-Z, the record, the 5 bytes of "COMNT" and 64 for each comment line: three
  // lines add 1 + 128 + 5 + 192 = 326.
  xbin.reserve(pictureSize + 1 + kSauceSize + 5 + 64 * screen.sauce.comments.size());
  xbin.assign(header.data(), header.size());
  if (screen.palette) {
    appendBytes(screen.palette->levels.data(), screen.palette->levels.size(), &xbin);
  }
  if (screen.font) {
    appendBytes(screen.font->bitmaps.data(), screen.font->bitmaps.size(), &xbin);
  }
  appendBytes(screen.cells.data(), screen.cells.size(), &xbin);
  // A record goes with the words; and, without any, after a picture whose last bytes would
  // read as a record.
  if (!screen.sauce.empty() || endsLikeSauce(xbin)) {
    Sauce sauce;
    sauce.dataType = kSauceXbin;
    sauce.text = screen.sauce;
    // The size recorded is that of the file before the Ctrl-Z, which is also the length of `xbin`
    // at this point.
    xbin += sauceTrailer(sauce, static_cast<std::uint32_t>(pictureSize));
  }
  *bytes = std::move(xbin);
  return true;
}
