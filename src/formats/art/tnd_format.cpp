#include "formats/art/tnd_format.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "file_bytes.hpp"
#include "formats/art/sauce.hpp"
#include "formats/screen/colour_tally.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::string_view kId = "\x18TUNDRA24";

// The command bytes; any other byte is a character.
constexpr std::uint8_t kMove = 1;
constexpr std::uint8_t kForeground = 2;
constexpr std::uint8_t kBackground = 4;
constexpr std::uint8_t kBoth = 6;

// A colour's 4 bytes: one unused, then red, green and blue.
constexpr std::size_t kColourSize = 4;

// The bytes that follow a command byte, and what the command is called in messages.
struct Command {
  std::size_t operands;
  const char* name;
};

Command commandOf(std::uint8_t byte) {
  switch (byte) {
    case kMove:
      return {8, "cursor move"};
    case kForeground:
      return {1 + kColourSize, "foreground colour"};
    case kBackground:
      return {1 + kColourSize, "background colour"};
    case kBoth:
      return {1 + 2 * kColourSize, "pair of colours"};
    default:
      return {0, "character"};
  }
}

// Walks the stream after the header a byte at a time, a command's bytes gathered until it is
// whole, and draws each character.
class Decoder {
 public:
  Decoder(Picture* picture, std::uint64_t width) : picture_(picture), width_(width) {}

  // Takes the byte at `offset` in the file. Returns false, with `error` set, for a cursor move
  // beyond the width.
  bool feed(std::uint8_t byte, std::uint64_t offset, std::string* error) {
    if (pending_ == 0) {
      const Command command = commandOf(byte);
      if (command.operands == 0) {
        draw(byte);
        return true;
      }
      command_ = byte;
      commandStart_ = offset;
      pending_ = command.operands;
      gathered_ = 0;
      return true;
    }
    operands_[gathered_++] = static_cast<char>(byte);
    if (--pending_ != 0) {
      return true;
    }
    return run(error);
  }

  // The stream ended; true when it ended between commands, else `error` says where.
  bool finish(std::string* error) const {
    if (pending_ != 0) {
      FixedText<160> problem;
      const Command command = commandOf(command_);
      problem.appendf("the TundraDraw file ends within the %s at byte %llu, which takes %zu bytes",
                      command.name, static_cast<unsigned long long>(commandStart_),
                      command.operands + 1);
      *error = problem.view();
      return false;
    }
    if (!drawn_) {
      *error = "the TundraDraw file draws no character";
      return false;
    }
    return true;
  }

  [[nodiscard]] const ColourTally& colours() const { return colours_; }

 private:
  bool run(std::string* error) {
    if (command_ == kMove) {
      const std::uint64_t row = readBigEndian(&operands_[0], 4);
      const std::uint64_t column = readBigEndian(&operands_[4], 4);
      if (column >= width_) {
        FixedText<200> problem;
        problem.appendf("the TundraDraw file moves the cursor to column %llu of row %llu (at "
                        "byte %llu), beyond its width of %llu columns",
                        static_cast<unsigned long long>(column),
                        static_cast<unsigned long long>(row),
                        static_cast<unsigned long long>(commandStart_),
                        static_cast<unsigned long long>(width_));
        *error = std::string(problem.view()) + picture_->guessNote();
        return false;
      }
      row_ = row;
      column_ = column;
      return true;
    }
    if (command_ != kBackground) {
      foreground_ = nearest(&operands_[1]);
    }
    if (command_ == kBackground) {
      background_ = nearest(&operands_[1]);
    } else if (command_ == kBoth) {
      background_ = nearest(&operands_[1 + kColourSize]);
    }
    draw(static_cast<std::uint8_t>(operands_[0]));
    return true;
  }

  // The text-mode colour nearest to the 4 bytes at `colour`, counted in the tally.
  std::uint8_t nearest(const char* colour) {
    const std::uint32_t rgb = readBigEndian(colour + 1, 3);
    const Rgb given{static_cast<int>(rgb >> 16U), static_cast<int>((rgb >> 8U) & 0xFFU),
                    static_cast<int>(rgb & 0xFFU)};
    return colours_.nearest(given, kVgaPalette.size());
  }

  void draw(std::uint8_t character) {
    const auto attribute = static_cast<std::uint8_t>(foreground_ | background_ << 4U);
    if (background_ >= 8) {
      picture_->markIceColors();
    }
    picture_->put(column_, row_, character, attribute);
    drawn_ = true;
    if (++column_ == width_) {
      column_ = 0;
      ++row_;
    }
  }

  Picture* picture_;
  std::uint64_t width_;
  std::uint64_t column_ = 0;
  std::uint64_t row_ = 0;
  // Light grey on black until the file sets a colour, as a text screen starts.
  std::uint8_t foreground_ = kBlankAttribute & 0x0FU;
  std::uint8_t background_ = kBlankAttribute >> 4U;
  bool drawn_ = false;
  std::uint8_t command_ = 0;
  std::uint64_t commandStart_ = 0;
  std::size_t pending_ = 0;  // operand bytes still to come
  std::size_t gathered_ = 0;
  std::array<char, 9> operands_{};
  ColourTally colours_;
};

}  // namespace

bool readTnd(const InputFile& input, std::optional<std::uint32_t> columns, Picture* picture,
             std::string* error) {
  std::array<char, kId.size()> header{};
  std::size_t got = 0;
  if (const int failure = input.readAt(0, header.data(), header.size(), got); failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  if (got < header.size() || std::string_view(header.data(), header.size()) != kId) {
    *error = "not a TundraDraw file: it does not start with the TundraDraw header";
    return false;
  }
  SauceScan scan;
  if (!scanSauce(input, &scan, error)) {
    return false;
  }
  const std::uint64_t width = takeSauce(scan, columns, kUsualWidth, true, picture);
  picture->extendTo(width, 0);
  Decoder decoder(picture, width);
  ByteRange range(input, kId.size(), std::max<std::uint64_t>(kId.size(), scan.pictureEnd));
  std::uint64_t offset = kId.size();
  for (std::string_view block = range.next(); !block.empty(); block = range.next()) {
    if (!std::all_of(block.begin(), block.end(), [&](char byte) {
          return decoder.feed(static_cast<std::uint8_t>(byte), offset++, error);
        })) {
      return false;
    }
  }
  if (range.error() != 0) {
    *error = readErrorText(range.error());
    return false;
  }
  if (!decoder.finish(error)) {
    return false;
  }
  if (std::string note = decoder.colours().note("its 24-bit colours"); !note.empty()) {
    picture->addNote(std::move(note));
  }
  return true;
}
