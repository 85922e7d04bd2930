// SAUCE, the 128-byte record that text-art files carry at their end: after the picture, a
// Ctrl-Z, an optional block of comment lines ("COMNT" and 64 bytes a line), then the record
// ("SAUCE00", title, author, group, date, the picture's size, its type, width and flags).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/screen/picture.hpp"
#include "formats/screen/screen.hpp"
#include "io/input_file.hpp"

inline constexpr std::size_t kSauceSize = 128;

// The fields of a record that the converter reads and writes.
struct Sauce {
  std::uint8_t dataType = 0;  // 1 Character, 5 BinaryText, 6 XBin
  std::uint8_t fileType = 0;  // Character: 1 ANSi; BinaryText: the width / 2
  std::uint16_t tInfo1 = 0;   // ANSi: the width in columns
  std::uint16_t tInfo2 = 0;   // ANSi: the height in rows
  bool iceColors = false;     // TFlags bit 0: bit 7 is a bright background, not blink
  std::uint32_t fileSize = 0;
  std::string fontName;       // TInfoS
  SauceText text;             // title, author, group, date and comments
};

inline constexpr std::uint8_t kSauceCharacter = 1;
inline constexpr std::uint8_t kSauceAnsi = 1;
inline constexpr std::uint8_t kSauceBinaryText = 5;
inline constexpr std::uint8_t kSauceXbin = 6;

// What a text-art file that holds no picture is told, whatever ends it.
inline constexpr const char* kNothingButItsEnd =
    "the file holds nothing but its end: a Ctrl-Z or a SAUCE record, and no picture";

struct SauceScan {
  std::optional<Sauce> sauce;
  // Where the picture ends: before the comments and record when there is a record, else at
  // the end of the file; and before the Ctrl-Z that marks that end, where it is one.
  std::uint64_t pictureEnd = 0;
};

// Looks for a record at the end of a seekable input, and finds where the picture ends. A
// Ctrl-Z is written between a picture and its record, so one there is always the mark. In a
// file without a record, a last Ctrl-Z may be the end-of-file mark that DOS editors leave, or
// the picture's own last byte: it is told to be the mark only in a picture of two-byte cells
// from byte `cellsStart`, where it would be half a cell. Returns true, or false with `error`
// set when the input cannot be read.
bool scanSauce(const InputFile& input, SauceScan* scan, std::string* error,
               std::optional<std::uint64_t> cellsStart = std::nullopt);

// The widths that the text-art readers take when neither the user nor a SAUCE record gives
// one, both a PC's 80 columns: the width that ANSI and TundraDraw art is usually drawn for, a
// guess; and the width of a bulletin board's screen, which PCBoard and Avatar files are made
// for.
inline constexpr std::uint64_t kUsualWidth = 80;
inline constexpr std::uint64_t kBoardWidth = 80;

// For the text-art formats whose files may not give their width (ANSI, TundraDraw, Avatar):
// gives the picture the record's words, and its iCE colours when it describes character data,
// and returns the width: `columns` when the user gives it, else such a record's, else
// `usual`, marked in the picture as a guess when `usualIsAGuess`.
std::uint64_t takeSauce(const SauceScan& scan, std::optional<std::uint32_t> columns,
                        std::uint64_t usual, bool usualIsAGuess, Picture* picture);

// Whether a file of these bytes would be read as ending in a record.
bool endsLikeSauce(std::string_view bytes);

// The Ctrl-Z, the comment block (when there are comments) and the record that end a file of
// `pictureSize` bytes. Words longer than their field are cut. Dated as the text says, else
// from the clock, or from SOURCE_DATE_EPOCH when it is set (reproducible files).
std::string sauceTrailer(const Sauce& sauce, std::uint32_t pictureSize);
