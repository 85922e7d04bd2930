/*
 * Reads and builds the SAUCE record that stands at the end of a text-art file. scanSauce() works
 * backwards from the end of the input, past the record, its comment block and one Ctrl-Z, and what
 * lies ahead of them is the picture. sauceTrailer() makes the Ctrl-Z and the record that follow a
 * picture's bytes. Both reach the fields by fixed byte offsets, so a change to the layout must be
 * made in both.
 */
#include "formats/sauce.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "file_bytes.hpp"

namespace {

constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentLineSize = 64;

// Today's date as CCYYMMDD, from SOURCE_DATE_EPOCH when it is set.
void putDate(char* into) {
  std::time_t now = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
  }
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  // Eight digits and the terminating null that strftime() needs room for; only the digits go into
  // the record.
  std::array<char, 9> date{};
  if (std::strftime(date.data(), date.size(), "%Y%m%d", &parts) != 8) {
    date.fill('0');  // a year beyond 9999: no date at all
  }
  std::memcpy(into, date.data(), 8);
}

}  // namespace

SauceScan scanSauce(const InputFile& input) {
  SauceScan scan;
  scan.pictureEnd = input.size();
  if (input.size() < kSauceSize) {
    return scan;
  }
  std::array<char, kSauceSize> record{};
  std::size_t got = 0;
  // When the read fails or no record is found, pictureEnd is still the whole input.
  scan.readError = input.readAt(input.size() - kSauceSize, record.data(), kSauceSize, got);
  if (scan.readError != 0 || got != kSauceSize ||
      std::string_view(record.data(), kRecordId.size()) != kRecordId) {
    return scan;
  }
  Sauce sauce;
  sauce.fileSize = readLittleEndian(&record[90], 4);
  sauce.dataType = static_cast<std::uint8_t>(record[94]);
  sauce.fileType = static_cast<std::uint8_t>(record[95]);
  sauce.tInfo1 = static_cast<std::uint16_t>(readLittleEndian(&record[96], 2));
  sauce.tInfo2 = static_cast<std::uint16_t>(readLittleEndian(&record[98], 2));
  sauce.iceColors = (record[105] & 1) != 0;
  scan.sauce = sauce;

  std::uint64_t end = input.size() - kSauceSize;
  // The comment block counts only where it really stands.
  const std::uint64_t comments = static_cast<std::uint8_t>(record[104]);
  // Two comment lines take 5 + 2 x 64 = 133 bytes, so the block's id is looked for 133 bytes
  // before the record. A block larger than what precedes the record is ruled out first, as the
  // subtraction would wrap.
  const std::uint64_t commentSize = kCommentId.size() + comments * kCommentLineSize;
  if (comments != 0 && commentSize <= end) {
    std::array<char, 5> id{};
    if (input.readAt(end - commentSize, id.data(), id.size(), got) == 0 && got == id.size() &&
        std::string_view(id.data(), id.size()) == kCommentId) {
      end -= commentSize;
    }
  }
  // One Ctrl-Z at most is dropped; an earlier one stays part of the picture.
  std::array<char, 1> last{};
  if (end > 0 && input.readAt(end - 1, last.data(), 1, got) == 0 && got == 1 &&
      last[0] == kCtrlZ) {
    --end;
  }
  scan.pictureEnd = end;
  return scan;
}

std::array<char, 1 + kSauceSize> sauceTrailer(const Sauce& sauce, std::uint32_t pictureSize) {
  // Bytes not set below stay zero, among them the comment count at 104, which matches a trailer
  // that carries no comment block.
  std::array<char, 1 + kSauceSize> trailer{};
  trailer[0] = kCtrlZ;
  char* record = trailer.data() + 1;
  std::memcpy(record, kRecordId.data(), kRecordId.size());
  std::fill(record + 7, record + 82, ' ');  // title, author and group, blank
  putDate(record + 82);
  putLittleEndian(record + 90, pictureSize, 4);
  record[94] = static_cast<char>(sauce.dataType);
  record[95] = static_cast<char>(sauce.fileType);
  putLittleEndian(record + 96, sauce.tInfo1, 2);
  putLittleEndian(record + 98, sauce.tInfo2, 2);
  record[105] = static_cast<char>(sauce.iceColors ? 1 : 0);
  // copy() adds no null: a shorter name is ended by the zeros already there, and one of 22 bytes
  // fills the field.
  sauce.fontName.copy(record + 106, std::min<std::size_t>(sauce.fontName.size(), 22));
  return trailer;
}
