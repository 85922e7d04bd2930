#include "convert/format_by_content.hpp"

#include <algorithm>
#include <array>

#include "ascii.hpp"
#include "file_bytes.hpp"
#include "formats/picture/picture_header.hpp"

namespace {

using Size = std::optional<std::uint64_t>;

bool isLetter(char byte) { return toLower(byte) >= 'a' && toLower(byte) <= 'z'; }

std::uint32_t byteAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

std::uint32_t wordAt(std::string_view bytes, std::size_t at) {
  return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8U;
}

// ArtWorx: the version byte 1, then a palette of 64 colours whose levels are 6 bits each, then
// a font of 4096 bytes before the first cell. Text has letters or escape sequences (above 63)
// among its first bytes; a BIN file, block characters.
bool artworx(std::string_view head, Size size) {
  constexpr std::size_t kPaletteEnd = 1 + 3 * 64;
  constexpr std::uint64_t kFirstCellEnd = kPaletteEnd + 4096 + 2;
  return head.size() >= kPaletteEnd && (!size || *size >= kFirstCellEnd) &&
         std::all_of(head.begin() + 1, head.begin() + kPaletteEnd,
                     [](char level) { return static_cast<std::uint8_t>(level) <= 63; });
}

// BSAVE: 0xFD, the segment of a text page (B800, or B000 for monochrome), offset 0, and a length
// that the rest of the file holds, with BASIC's closing Ctrl-Z or without.
bool bsaveImage(std::string_view head, Size size) {
  constexpr std::size_t kHeaderSize = 7;
  if (head.size() < kHeaderSize) {
    return false;
  }
  const std::uint32_t segment = wordAt(head, 1);
  const std::uint32_t length = wordAt(head, 5);
  return (segment == 0xB800 || segment == 0xB000) && wordAt(head, 3) == 0 && length != 0 &&
         (!size || *size == length + kHeaderSize || *size == length + kHeaderSize + 1);
}

// A program in the interpreter's tokenized form: 0xFF, then lines, each the memory address of
// the next line, its number, its tokens and a 0. Two lines, the second numbered after the first
// and its address as far from the first's as it is long, leave no doubt.
bool tokenizedProgram(std::string_view head, Size /*size*/) {
  constexpr std::size_t kFirstLine = 1;
  const std::size_t firstEnd = head.find('\0', kFirstLine + 4);
  const std::size_t second = firstEnd + 1;
  if (head.size() < kFirstLine + 4 || firstEnd == std::string_view::npos ||
      head.size() < second + 4) {
    return false;
  }
  const std::size_t secondEnd = head.find('\0', second + 4);
  return secondEnd != std::string_view::npos && wordAt(head, kFirstLine) != 0 &&
         wordAt(head, second + 2) > wordAt(head, kFirstLine + 2) &&
         wordAt(head, second) - wordAt(head, kFirstLine) == secondEnd + 1 - second;
}

// The text of `head`: up to its first Ctrl-Z, without a UTF-8 byte-order mark; when the head
// is not the whole file, without the line it cuts short.
std::string_view textOf(std::string_view head, Size size) {
  const std::size_t ctrlZ = head.find(kCtrlZ);
  std::string_view text = head.substr(0, ctrlZ);
  if (ctrlZ == std::string_view::npos && (!size || *size > head.size())) {
    text = text.substr(0, text.find_last_of('\n') + 1);
  }
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  return text;
}

// A DATA statement as listings hold them: "DATA" in any letter case, as a whole word, at the
// start of `statement`, then a quoted string or items between commas. A numbered note that
// starts with the word ("2 Data sheet") has neither.
bool dataStatement(std::string_view statement) {
  constexpr std::string_view kData = "data";
  if (statement.size() <= kData.size() ||
      !std::equal(kData.begin(), kData.end(), statement.begin(),
                  [](char keyword, char typed) { return keyword == toLower(typed); }) ||
      isLetter(statement[kData.size()])) {
    return false;
  }
  std::string_view items = statement.substr(kData.size());
  while (!items.empty() && isBlank(items.front())) {
    items.remove_prefix(1);
  }
  return items.starts_with('"') || items.find(',') != std::string_view::npos;
}

// A program saved as text: every line numbered, in rising order, in plain text without control
// bytes; at least two of them, and DATA among them, for a numbered list of notes has none.
bool numberedProgram(std::string_view head, Size size) {
  constexpr std::uint32_t kLargestLineNumber = 65529;
  const std::string_view text = textOf(head, size);
  std::uint32_t previous = 0;
  std::size_t lines = 0;
  bool data = false;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (std::any_of(line.begin(), line.end(), [](char byte) {
          return static_cast<std::uint8_t>(byte) < 0x20 && byte != '\t' && byte != '\r';
        })) {
      return false;
    }
    while (!line.empty() && isBlank(line.front())) {
      line.remove_prefix(1);
    }
    if (line.find_first_not_of('\r') == std::string_view::npos) {
      continue;
    }
    std::uint32_t number = 0;
    std::size_t digits = 0;
    for (; digits < line.size() && isDigit(line[digits]) && number <= kLargestLineNumber;
         ++digits) {
      number = 10 * number + static_cast<std::uint32_t>(line[digits] - '0');
    }
    if (digits == 0 || number > kLargestLineNumber || (lines > 0 && number <= previous) ||
        digits == line.size() ||
        !(isBlank(line[digits]) || isLetter(line[digits]) || line[digits] == '\'')) {
      return false;
    }
    line.remove_prefix(digits);
    while (!line.empty() && isBlank(line.front())) {
      line.remove_prefix(1);
    }
    data = data || dataStatement(line);
    previous = number;
    ++lines;
  }
  return lines >= 2 && data;
}

// The values of a screen's cells: nothing but numbers, their signs, blanks and line breaks
// between commas, and a thousand of those commas at least, where ordinary text has words.
bool commaSeparatedValues(std::string_view head, Size size) {
  constexpr std::size_t kLeastCommas = 999;
  const std::string_view text = textOf(head, size);
  return text.find_first_not_of("0123456789+-, \t\r\n") == std::string_view::npos &&
         static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) >= kLeastCommas;
}

// BMP: "BM", the file's size (where it is known, the real one, or 0 as some writers leave it),
// two reserved words of 0, the offset of the pixels past the headers, and a bitmap header of a
// version that exists, read or not. Text may start with the two letters, so all of this must
// hold; the header reader, given a file already taken for a picture, goes by the letters alone
// and says what is wrong with the rest, a version it does not read too.
bool bmpPicture(std::string_view head, Size size) {
  constexpr std::size_t kHeadersStart = 14;
  if (head.size() < kHeadersStart + 4) {
    return false;
  }
  const std::uint32_t fileSize = wordAt(head, 2) | wordAt(head, 4) << 16U;
  const std::uint32_t headerSize = wordAt(head, kHeadersStart) | wordAt(head, 16) << 16U;
  const std::uint32_t pixelsAt = wordAt(head, 10) | wordAt(head, 12) << 16U;
  return (!size || *size == fileSize || fileSize == 0) && wordAt(head, 6) == 0 &&
         wordAt(head, 8) == 0 && isBmpHeader(headerSize) &&
         pixelsAt >= kHeadersStart + headerSize;
}

// What a file holds, known by its first bytes (`start`) and, where those are not enough or
// there are none, by the shape of what follows (`shape`).
struct Signature {
  std::string_view start;
  bool (*shape)(std::string_view head, Size size);
  Content content;
};

constexpr std::string_view kNotAPicture;
constexpr std::string_view kSaveAsText = "save it as text (SAVE \"NAME\",A) and try again";

constexpr std::array<Signature, 18> kSignatures{{
    {"XBIN\x1A", nullptr, {Format::kXbin, "an XBin picture", kNotAPicture}},
    {"\x18TUNDRA24", nullptr, {Format::kTnd, "a TundraDraw picture", kNotAPicture}},
    {"\x04" "1.4", nullptr, {Format::kIdf, "an iCE Draw picture", kNotAPicture}},
    {"\x04" "1.3", nullptr, {Format::kIdf, "an iCE Draw picture", kNotAPicture}},
    {"\x01", artworx, {Format::kAdf, "an ArtWorx picture", kNotAPicture}},
    {"\xFD", bsaveImage, {Format::kBsave, "a BSAVE image", kNotAPicture}},
    {kPngStart, nullptr, {Format::kPicture, "a PNG picture", kNotAPicture}},
    {kJpegStart, nullptr, {Format::kPicture, "a JPEG picture", kNotAPicture}},
    {kGif87aStart, nullptr, {Format::kPicture, "a GIF picture", kNotAPicture}},
    {kGif89aStart, nullptr, {Format::kPicture, "a GIF picture", kNotAPicture}},
    {kBmpStart, bmpPicture, {Format::kPicture, "a BMP picture", kNotAPicture}},
    {"PK\x03\x04", nullptr, {std::nullopt, "a ZIP archive", kNotAPicture}},
    {"PK\x05\x06", nullptr, {std::nullopt, "a ZIP archive", kNotAPicture}},
    {"%PDF-", nullptr, {std::nullopt, "a PDF document", kNotAPicture}},
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1",
     nullptr,
     {std::nullopt, "an OLE document (a Word .doc, say)", kNotAPicture}},
    {"\xFF",
     tokenizedProgram,
     {std::nullopt, "a BASIC program saved in tokenized form", kSaveAsText, false, true}},
    {"", numberedProgram, {Format::kListing, "a BASIC program", kNotAPicture, true, true}},
    {"", commaSeparatedValues, {Format::kValues, "comma-separated values", kNotAPicture, true}},
}};

}  // namespace

std::optional<Content> formatByContent(std::string_view head, std::optional<std::uint64_t> size) {
  head = head.substr(0, kContentLookedAt);
  for (const Signature& signature : kSignatures) {
    if (head.starts_with(signature.start) &&
        (signature.shape == nullptr || signature.shape(head, size))) {
      return signature.content;
    }
  }
  return std::nullopt;
}
