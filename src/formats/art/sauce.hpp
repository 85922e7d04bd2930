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
  // Where the picture ends: before the Ctrl-Z, comments and record when there is a record,
  // else at the end of the file.
  std::uint64_t pictureEnd = 0;
};

// Looks for a record at the end of a seekable input. Returns true, or false with `error` set
// when the input cannot be read.
bool scanSauce(const InputFile& input, SauceScan* scan, std::string* error);

// For the text-art formats whose files may not give their width (ANSI, TundraDraw, Avatar):
// gives the picture the record's words, and its iCE colours when it describes character data,
// and returns the width: `columns` when the user gives it, else such a record's, else
// `usual`, marked in the picture as a guess when `usualIsAGuess`.
std::uint64_t takeSauce(const SauceScan& scan, std::optional<std::uint32_t> columns,
                        std::uint64_t usual, bool usualIsAGuess, Picture* picture);

// Whether a file of these bytes would be read as ending in a record.
bool endsLikeSauce(std::string_view bytes);

// Where the cells that start at byte `start` end: where the picture ends, less the end-of-file
// mark (a Ctrl-Z) that editors leave after whole cells in a file without a record.
std::uint64_t cellsEnd(const InputFile& input, const SauceScan& scan, std::uint64_t start);

// The Ctrl-Z, the comment block (when there are comments) and the record that end a file of
// `pictureSize` bytes. Words longer than their field are cut. Dated as the text says, else
// from the clock, or from SOURCE_DATE_EPOCH when it is set (reproducible files).
std::string sauceTrailer(const Sauce& sauce, std::uint32_t pictureSize);
