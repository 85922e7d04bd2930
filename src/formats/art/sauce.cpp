/*
 * Finds, reads and builds the SAUCE data that follows a picture's bytes, and applies it to a
 * Picture. scanSauce starts with the picture ending at the file's end, lets readRecord move that
 * back over the record and its comments, then may drop a Ctrl-Z before them. takeSauce turns such
 * a scan into a width and passes on the texts. sauceTrailer lays out the same parts in file order:
 * Ctrl-Z, comments, record. Reading and writing share kTextFields, so the text fields' places
 * cannot differ between them.
 */
#include "formats/art/sauce.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <cstdio>

#include "file_bytes.hpp"

namespace {

constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentLineSize = 64;
// The record counts its comments in one byte; this also sizes the buffer that readRecord reads
// them into.
constexpr std::size_t kMostComments = 255;

// The fields that hold words, where they stand in the record and how long they are.
struct TextField {
  std::size_t offset;
  std::size_t size;
  std::string SauceText::*text;
};
constexpr std::array<TextField, 4> kTextFields{{{7, 35, &SauceText::title},
                                                {42, 20, &SauceText::author},
                                                {62, 20, &SauceText::group},
                                                {82, 8, &SauceText::date}}};

// A field's words without the spaces or NULs that pad it.
std::string unpadded(const char* field, std::size_t size) {
  std::string_view text(field, size);
  // The length 2 is needed, as the literal would otherwise end at its NUL. Only the end is
  // trimmed, and a field of nothing but padding gives an empty string.
  const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// Today's date as CCYYMMDD, from SOURCE_DATE_EPOCH when it is set; a date before year 0 or
// after year 9999 has no such form, and is written as no date at all.
void putDate(char* into) {
  using std::chrono::seconds;
  seconds now = std::chrono::duration_cast<seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Seconds since 1970: 86400 gives 19700102. Text that does not start with a number counts as 0.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    now = seconds(std::strtoll(epoch, nullptr, 10));
  }
  constexpr seconds kYearZero{-62167219200};  // 0000-01-01T00:00:00Z
  constexpr seconds kYear10000{253402300800};
  std::array<char, 24> date{};  // room for what the compiler cannot rule out
  // The range also keeps the year to four digits, so that exactly 8 characters are made for the
  // copy below.
  if (now < kYearZero || now >= kYear10000) {
    date.fill('0');
  } else {
    const std::chrono::year_month_day day{
        std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(now))};
    static_cast<void>(std::snprintf(date.data(), date.size(), "%04d%02u%02u",
                                    static_cast<int>(day.year()),
                                    static_cast<unsigned>(day.month()),
                                    static_cast<unsigned>(day.day())));
  }
  std::memcpy(into, date.data(), 8);
}

// The record at the end of `input`, if it has one, and where its comments and record start.
bool readRecord(const InputFile& input, SauceScan* scan, std::string* error) {
  // True means that nothing failed, not that a record was found: scan->sauce stays empty.
  if (input.size() < kSauceSize) {
    return true;
  }
  std::array<char, kSauceSize> record{};
  std::size_t got = 0;
  if (const int failure =
          input.readAt(input.size() - kSauceSize, record.data(), kSauceSize, got);
      failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  if (got != kSauceSize || std::string_view(record.data(), kRecordId.size()) != kRecordId) {
    return true;
  }
  Sauce sauce;
  sauce.fileSize = readLittleEndian(&record[90], 4);
  sauce.dataType = static_cast<std::uint8_t>(record[94]);
  sauce.fileType = static_cast<std::uint8_t>(record[95]);
  sauce.tInfo1 = static_cast<std::uint16_t>(readLittleEndian(&record[96], 2));
  sauce.tInfo2 = static_cast<std::uint16_t>(readLittleEndian(&record[98], 2));
  sauce.iceColors = (record[105] & 1) != 0;
  sauce.fontName = unpadded(&record[106], 22);
  for (const TextField& field : kTextFields) {
    sauce.text.*field.text = unpadded(&record[field.offset], field.size);
  }

  std::uint64_t end = input.size() - kSauceSize;
  // The comment block counts only where it really stands.
  const std::uint64_t comments = static_cast<std::uint8_t>(record[104]);
  const std::uint64_t commentSize = kCommentId.size() + comments * kCommentLineSize;
  // The size check keeps `end - commentSize` from wrapping below 0. Two comments take 5 + 2 * 64 =
  // 133 bytes. If the block cannot be read or lacks its id, the record still counts, without
  // comments, and `end` stays put.
  if (comments != 0 && commentSize <= end) {
    std::array<char, kCommentId.size() + kMostComments * kCommentLineSize> block{};
    if (input.readAt(end - commentSize, block.data(), commentSize, got) == 0 &&
        got == commentSize && std::string_view(block.data(), kCommentId.size()) == kCommentId) {
      end -= commentSize;
      for (std::size_t line = 0; line < comments; ++line) {
        sauce.text.comments.push_back(
            unpadded(&block[kCommentId.size() + line * kCommentLineSize], kCommentLineSize));
      }
    }
  }
  scan->sauce = sauce;
  scan->pictureEnd = end;
  return true;
}

}  // namespace

bool endsLikeSauce(std::string_view bytes) {
  return bytes.size() >= kSauceSize &&
         bytes.substr(bytes.size() - kSauceSize, kRecordId.size()) == kRecordId;
}

bool scanSauce(const InputFile& input, SauceScan* scan, std::string* error,
               std::optional<std::uint64_t> cellsStart) {
  *scan = SauceScan{};
  scan->pictureEnd = input.size();
  if (!readRecord(input, scan, error)) {
    return false;
  }
  std::uint64_t& end = scan->pictureEnd;
  // Judged after the record and comments are taken off, so `end` is where the cells would stop.
  const bool halfACell = cellsStart && end > *cellsStart && (end - *cellsStart) % 2 != 0;
  std::array<char, 1> last{};
  std::size_t got = 0;
  // Without a record or half a cell, a last byte equal to Ctrl-Z may belong to the picture and is
  // kept. One at most is removed.
  if ((scan->sauce || halfACell) && end > 0 && input.readAt(end - 1, last.data(), 1, got) == 0 &&
      got == 1 && last[0] == kCtrlZ) {
    --end;
  }
  return true;
}

std::string sauceTrailer(const Sauce& sauce, std::uint32_t pictureSize) {
  std::string trailer(1, kCtrlZ);
  // Comments past the 255th are left out, so the count fits its byte at offset 104.
  const std::size_t comments = std::min(sauce.text.comments.size(), kMostComments);
  if (comments != 0) {
    trailer += kCommentId;
    for (std::size_t line = 0; line < comments; ++line) {
      // Each line fills exactly 64 bytes, cut or padded, because the reader finds lines by
      // multiplication.
      std::string text = sauce.text.comments[line].substr(0, kCommentLineSize);
      text.resize(kCommentLineSize, ' ');
      trailer += text;
    }
  }
  std::array<char, kSauceSize> record{};
  std::memcpy(record.data(), kRecordId.data(), kRecordId.size());
  for (const TextField& field : kTextFields) {
    const std::string& text = sauce.text.*field.text;
    // Spaces go in first because the record starts as NULs and the copy writes only the text's own
    // length: a title of 3 letters leaves 32 spaces.
    std::fill_n(&record[field.offset], field.size, ' ');
    text.copy(&record[field.offset], std::min(text.size(), field.size));
  }
  // A date of any other length, an empty one included, is replaced by the current date over what
  // the loop copied.
  if (sauce.text.date.size() != 8) {
    putDate(&record[82]);
  }
  // The size of the picture alone, without this trailer.
  putLittleEndian(&record[90], pictureSize, 4);
  record[94] = static_cast<char>(sauce.dataType);
  record[95] = static_cast<char>(sauce.fileType);
  putLittleEndian(&record[96], sauce.tInfo1, 2);
  putLittleEndian(&record[98], sauce.tInfo2, 2);
  record[104] = static_cast<char>(comments);
  record[105] = static_cast<char>(sauce.iceColors ? 1 : 0);
  // Padded with the NULs already there, not spaces; a name of 22 characters has no NUL after it.
  sauce.fontName.copy(&record[106], std::min<std::size_t>(sauce.fontName.size(), 22));
  return trailer + std::string(record.data(), record.size());
}

std::uint64_t takeSauce(const SauceScan& scan, std::optional<std::uint32_t> columns,
                        std::uint64_t usual, bool usualIsAGuess, Picture* picture) {
  // The flag and the width count only in a record of character data, while the texts are taken
  // from any record.
  const bool character = scan.sauce && scan.sauce->dataType == kSauceCharacter;
  if (character && scan.sauce->iceColors) {
    picture->markIceColors();
  }
  if (scan.sauce) {
    picture->setSauceText(scan.sauce->text);
  }
  if (columns) {
    return *columns;
  }
  // A width of 0 is taken as none stated, and falls through to the usual one.
  if (character && scan.sauce->tInfo1 != 0) {
    return scan.sauce->tInfo1;
  }
  if (usualIsAGuess) {
    picture->markWidthGuessed(usual);
  }
  return usual;
}
