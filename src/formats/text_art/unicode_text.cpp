#include "formats/text_art/unicode_text.hpp"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <string_view>
#include <utility>

#include "file_bytes.hpp"
#include "formats/art/sauce.hpp"
#include "formats/screen/code_page_437.hpp"
#include "formats/screen/utf8_coding.hpp"
#include "formats/text_art/text_art_bytes.hpp"
#include "io/fixed_text.hpp"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The look-alikes, by their Unicode character, in its order.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 53> kLookAlikes{{
    {0x03B2, 0xE1},  // β as ß
    {0x03BC, 0xE6},  // μ as µ
    {0x03D5, 0xED},  // ϕ as φ
    {0x2002, ' '},   {0x2003, ' '}, {0x2004, ' '}, {0x2005, ' '}, {0x2006, ' '},
    {0x2007, ' '},   {0x2008, ' '}, {0x2009, ' '}, {0x200A, ' '},  // the spaces of type
    {0x2010, '-'},   {0x2011, '-'}, {0x2012, '-'}, {0x2013, '-'}, {0x2014, '-'},  // dashes
    {0x2018, '\''},  {0x2019, '\''}, {0x201A, '\''},  // single quotes
    {0x201C, '"'},   {0x201D, '"'}, {0x201E, '"'},  // double quotes
    {0x202F, ' '},   // narrow no-break space
    {0x2032, '\''},  {0x2033, '"'},  // prime, double prime
    {0x2126, 0xEA},  // ohm sign as Ω
    {0x2208, 0xEE},  // element of as ε
    {0x2211, 0xE4},  // n-ary sum as Σ
    {0x2212, '-'},   // minus
    {0x2501, 0xC4},  {0x2503, 0xB3},  // heavy lines as light
    {0x2504, 0xC4},  {0x2505, 0xC4}, {0x2506, 0xB3}, {0x2507, 0xB3},  // dashed lines
    {0x2508, 0xC4},  {0x2509, 0xC4}, {0x250A, 0xB3}, {0x250B, 0xB3},
    {0x250F, 0xDA},  {0x2513, 0xBF}, {0x2517, 0xC0}, {0x251B, 0xD9},  // heavy corners
    {0x2523, 0xC3},  {0x252B, 0xB4}, {0x2533, 0xC2}, {0x253B, 0xC1}, {0x254B, 0xC5},  // tees
    {0x254C, 0xC4},  {0x254D, 0xC4},  // dashed lines
    {0x254E, 0xB3},  {0x254F, 0xB3},
}};
// The rounded corners, U+256D-U+2570, are handled apart: they are the commonest.
static_assert(std::is_sorted(kLookAlikes.begin(), kLookAlikes.end()));

// A file of UTF-8 text that a byte breaks: where, counted from the file's start.
std::string notUtf8(std::uint64_t offset, const char* because) {
  FixedText<200> text;
  text.appendf("byte %" PRIu64 " (from 0) is not valid UTF-8, which %s", offset, because);
  return std::string(text.view());
}

// The number of a character, as Unicode writes it: U+263A.
std::string unicodeName(char32_t character) {
  FixedText<16> text;
  text.appendf("U+%04" PRIX32, static_cast<std::uint32_t>(character));
  return std::string(text.view());
}

// Why a file's text must be UTF-8: for the message when it is not.
const char* promise(const EncodingChoices& choices, bool byteOrderMark) {
  if (choices.given) {
    return "--encoding utf8 says it is";
  }
  return byteOrderMark ? "the file's byte-order mark says it is"
                       : "the file's name (.utf8ans) says it is";
}

// The blocks of plausible text and symbols, first to last code point of each, in order. Every
// character of code page 437 above ASCII lies in one of them.
constexpr std::array<std::pair<char32_t, char32_t>, 10> kPlausibleBlocks{{
    {0x00A0, 0x024F},    // Latin-1's letters and signs, Latin Extended-A and B
    {0x0370, 0x052F},    // Greek and Coptic, Cyrillic and its supplement
    {0x1E00, 0x1FFF},    // Latin Extended Additional, Greek Extended
    {0x2000, 0x2BFF},    // punctuation to arrows: symbols, box drawing, blocks, Braille
    {0x2E80, 0x9FFF},    // CJK radicals, symbols and punctuation, kana, CJK ideographs
    {0xAC00, 0xD7AF},    // Hangul syllables
    {0xFE00, 0xFE0F},    // variation selectors, as emoji are written
    {0xFF00, 0xFFEF},    // half- and full-width forms
    {0x1F000, 0x1FAFF},  // game pieces, enclosed letters, pictographs and emoji
    {0x20000, 0x3FFFF},  // the CJK ideographs of planes 2 and 3
}};
static_assert(std::is_sorted(kPlausibleBlocks.begin(), kPlausibleBlocks.end()));

// The note on text read as UTF-8 by content though `odd` of its characters, `first` the first,
// are of the kinds code page 437 art makes.
std::string utf8Note(std::uint64_t odd, char32_t first) {
  return "read as UTF-8, though " +
         (odd == 1 ? "1 character of it, " + unicodeName(first) + ", is"
                   : std::to_string(odd) + " characters of it (the first, " + unicodeName(first) +
                         ") are") +
         " of the kinds that code page 437 art decodes to: --encoding cp437 reads it as code "
         "page 437";
}

// The note on text read as code page 437 by content though it is valid UTF-8, `first` its
// first character of more than one byte.
std::string codePage437Note(char32_t first) {
  return "read as code page 437, though it is valid UTF-8 too, mostly of characters that code "
         "page 437 art decodes to (the first, " +
         unicodeName(first) + "): --encoding utf8 or a byte-order mark reads it as UTF-8";
}

}  // namespace

std::uint8_t lookAlikeOf(char32_t character) {
  if (character >= 0x256D && character <= 0x2570) {
    // ╭ ╮ ╯ ╰ as ┌ ┐ ┘ └
    constexpr std::array<std::uint8_t, 4> kSquare{0xDA, 0xBF, 0xD9, 0xC0};
    return kSquare[character - 0x256D];
  }
  const auto* found = std::lower_bound(kLookAlikes.begin(), kLookAlikes.end(),
                                       std::pair<char32_t, std::uint8_t>{character, 0});
  return found != kLookAlikes.end() && found->first == character ? found->second : '?';
}

bool isPlausibleText(char32_t character) {
  const auto* block =
      std::upper_bound(kPlausibleBlocks.begin(), kPlausibleBlocks.end(), character,
                       [](char32_t value, const std::pair<char32_t, char32_t>& range) {
                         return value < range.first;
                       });
  return block != kPlausibleBlocks.begin() && character <= std::prev(block)->second;
}

bool findEncoding(const InputFile& input, std::uint64_t end, const EncodingChoices& choices,
                  EncodingFound* found, std::string* error) {
  *found = EncodingFound{};
  if (choices.given == TextEncoding::kCodePage437) {
    return true;  // every byte is a character of code page 437, a byte-order mark's too
  }
  std::array<char, 3> start{};
  std::size_t got = 0;
  if (const int failure = input.readAt(0, start.data(), start.size(), got); failure != 0) {
    *error = readErrorText(failure);
    return false;
  }
  const bool byteOrderMark =
      got == start.size() && end >= start.size() &&
      std::string_view(start.data(), start.size()) == kByteOrderMark;
  const bool mustBeUtf8 = choices.given || byteOrderMark || choices.utf8Named;
  const std::uint64_t textStart = byteOrderMark ? kByteOrderMark.size() : 0;
  ByteRange range(input, textStart, end);
  Utf8Decoder decoder;
  std::uint64_t offset = textStart;
  std::uint64_t characterStart = offset;  // where the character being read began
  // The characters of more than one byte, and those of them that are plausible text; the
  // first of them, and the first of the rest.
  std::uint64_t longer = 0;
  std::uint64_t plausible = 0;
  char32_t firstLonger = 0;
  char32_t firstOdd = 0;
  bool ended = false;   // by a Ctrl-Z
  bool valid = true;
  for (std::string_view block = range.next(); !block.empty() && !ended && valid;
       block = range.next()) {
    for (const char byte : block) {
      if (byte == kCtrlZ && !decoder.inCharacter()) {
        ended = true;
        break;
      }
      if (!decoder.inCharacter()) {
        characterStart = offset;
      }
      const Utf8Decoder::Step step = decoder.next(static_cast<std::uint8_t>(byte));
      if (step == Utf8Decoder::Step::kInvalid) {
        valid = false;
        break;
      }
      if (step == Utf8Decoder::Step::kCharacter && offset != characterStart) {
        const char32_t character = decoder.character();
        firstLonger = longer++ == 0 ? character : firstLonger;
        if (isPlausibleText(character)) {
          ++plausible;
        } else if (firstOdd == 0) {
          firstOdd = character;
        }
      }
      ++offset;
    }
  }
  if (range.error() != 0) {
    *error = readErrorText(range.error());
    return false;
  }
  if (valid && decoder.inCharacter()) {
    offset = characterStart;  // a character cut short by the end of the text
    valid = false;
  }
  if (!valid && mustBeUtf8) {
    *error = notUtf8(offset, promise(choices, byteOrderMark));
    return false;
  }
  found->textStart = textStart;
  if (mustBeUtf8) {
    found->encoding = TextEncoding::kUtf8;
  } else if (valid && longer > 0 && 2 * plausible >= longer) {
    found->encoding = TextEncoding::kUtf8;
    found->utf8ByContent = true;
    if (plausible < longer) {
      found->note = utf8Note(longer - plausible, firstOdd);
    }
  } else if (valid && longer > 0) {
    found->note = codePage437Note(firstLonger);
  }
  return true;
}

bool readTextArt(const InputFile& input, std::uint64_t end, const EncodingChoices& choices,
                 TextArtReader& reader, Picture* picture, std::string* error) {
  EncodingFound found;
  if (!findEncoding(input, end, choices, &found, error)) {
    return false;
  }
  const bool utf8 = found.encoding == TextEncoding::kUtf8;
  picture->setEncoding(utf8 ? "UTF-8" : "code page 437");
  if (!found.note.empty()) {
    picture->addNote(found.note);
  }
  std::uint64_t offset = 0;
  Utf8Decoder decoder;
  std::string refusal;
  // The characters with no form, and where the first was: "U+2122 at column 1, row 0".
  std::uint64_t replaced = 0;
  std::string firstReplaced;
  std::uint8_t firstAlike = 0;
  // The text: a byte of code page 437, or a byte of a UTF-8 character; false stops the reading.
  const auto take = [&](std::uint8_t byte) {
    if (offset++ < found.textStart) {
      return true;  // the byte-order mark
    }
    if (!utf8) {
      reader.feed(byte);
      return true;
    }
    // The file changed since findEncoding() read it, if a byte is not UTF-8 now: the character
    // it breaks is taken for one with no form.
    const Utf8Decoder::Step step = decoder.next(byte);
    if (step == Utf8Decoder::Step::kMore) {
      return true;
    }
    const char32_t character =
        step == Utf8Decoder::Step::kCharacter ? decoder.character() : U'\uFFFD';
    if (character < 0x80) {
      reader.feed(static_cast<std::uint8_t>(character));
      return true;
    }
    if (const std::optional<std::uint8_t> form = codeOf(character)) {
      if (*form >= 0x80) {
        reader.feed(*form);
      } else {
        reader.draw(*form);
      }
      return true;
    }
    FixedText<80> cell;
    cell.appendf("column %" PRIu64 ", row %" PRIu64, reader.column(), reader.row());
    if (!choices.replace && !choices.describe) {
      refusal = "character " + unicodeName(character) + " at " + std::string(cell.view()) +
                " has no code page 437 form: --replace draws a look-alike or '?' instead";
      return false;
    }
    const std::uint8_t alike = lookAlikeOf(character);
    if (replaced++ == 0) {
      firstReplaced = unicodeName(character) + " at " + std::string(cell.view());
      firstAlike = alike;
    }
    reader.draw(alike);
    return true;
  };
  // A Ctrl-Z ends the text: never a byte of a UTF-8 character, as findEncoding() checked.
  if (!feedTextArt(
          input, end, take, [] { return true; }, error)) {
    return false;
  }
  if (!refusal.empty()) {
    // Code page 437 text may be valid UTF-8 by chance: the way to read it so is told too.
    *error = refusal + (found.utf8ByContent ? "; the text was read as UTF-8 by its content: "
                                              "--encoding cp437 reads it as code page 437"
                                            : "");
    return false;
  }
  if (offset <= found.textStart) {
    *error = kNothingButItsEnd;  // a byte-order mark, and nothing after it
    return false;
  }
  if (replaced > 0 && choices.describe) {
    picture->addDetail(
        "no code page 437 form",
        std::to_string(replaced) + (replaced == 1 ? " character, " : " characters; the first, ") +
            firstReplaced +
            (choices.replace ? "" : "; a conversion refuses them without --replace"));
  }
  if (replaced > 0 && choices.replace) {
    picture->addNote(std::to_string(replaced) +
                     (replaced == 1 ? " character with no code page 437 form replaced: "
                                    : " characters with no code page 437 form replaced; the "
                                      "first, ") +
                     firstReplaced + ", by " + std::string(glyphOf(firstAlike)));
  }
  return true;
}
