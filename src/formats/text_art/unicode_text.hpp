// The text of a text-art file (ANSI, plain text, PCBoard), read in either of the encodings it
// comes in: code page 437, as DOS wrote it, or UTF-8, as today's editors and terminals write it.
// The user, or else the content, decides which:
//   - --encoding cp437 or utf8: as it says;
//   - a UTF-8 byte-order mark (EF BB BF) at the start: UTF-8, and every byte after it must be
//     valid UTF-8;
//   - a file whose name says UTF-8 (.utf8ans): UTF-8, and every byte must be valid UTF-8;
//   - else by the whole of the text: UTF-8 when it is valid UTF-8, holds characters of more
//     than one byte, and at least half of those are plausible text or symbols (Latin, Greek
//     and Cyrillic letters; punctuation, symbols, arrows, box drawing, blocks and Braille; CJK
//     and Hangul; emoji; every character code page 437 has among them). Code page 437 art whose
//     bytes happen to make valid UTF-8 decodes to the rest: its box and block bytes lead to
//     combining marks and to the scripts from Armenian to N'Ko (DB B1, "█▒", is U+06F1), its Greek
//     letters to Indic and other scripts and to the private use area. Code page 437 otherwise
//     (ASCII alone reads the same either way).
// When the content decided and the other reading was plausible too (UTF-8 holding some of
// those odd characters; code page 437 that is valid UTF-8 of longer characters), a note on
// the picture says which was taken and how to choose the other.
// The text ends at its first Ctrl-Z in either encoding (no byte of a longer UTF-8 character can
// be 1A), and only the text is looked at: a SAUCE record after it is not.
//
// A reader takes the text through four calls. Each byte of code page 437 text, and each ASCII
// character of UTF-8 text, is fed to it as it stands, so that controls and escape sequences
// are read as controls. Every other Unicode character is mapped to its code page 437 code: one
// above 127 is fed as its byte would be, and the pictures of the controls and of 127 are
// drawn, whatever their code: U+2192 (code 26) is an arrow in the picture, never the Ctrl-Z
// that ends the file. Either way the character ends an unfinished escape sequence, just as
// its byte does in code page 437 text, so that both encodings of one art give the same cells.
// A character with no code page 437 form is refused, naming it and the cell it would be drawn
// in, or with --replace drawn as a look-alike or '?'; read only to be described (--info), it
// is drawn as with --replace and counted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats/screen/picture.hpp"
#include "io/input_file.hpp"

// What a reader of text art offers the front.
class TextArtReader {
 public:
  TextArtReader() = default;
  TextArtReader(const TextArtReader&) = delete;
  TextArtReader& operator=(const TextArtReader&) = delete;
  virtual ~TextArtReader() = default;

  // A byte of the text: code page 437, or an ASCII character, controls included.
  virtual void feed(std::uint8_t byte) = 0;
  // A character drawn at the cursor whatever its code; it ends an unfinished control
  // sequence first, as a byte above 127 does.
  virtual void draw(std::uint8_t character) = 0;
  // The cell the next character is drawn in, counted from 0.
  [[nodiscard]] virtual std::uint64_t column() const = 0;
  [[nodiscard]] virtual std::uint64_t row() const = 0;
};

// Any reader that has the four calls, as a TextArtReader.
template <typename Reader>
class TextArtReaderOf final : public TextArtReader {
 public:
  explicit TextArtReaderOf(Reader& reader) : reader_(reader) {}
  void feed(std::uint8_t byte) override { reader_.feed(byte); }
  void draw(std::uint8_t character) override { reader_.draw(character); }
  [[nodiscard]] std::uint64_t column() const override { return reader_.column(); }
  [[nodiscard]] std::uint64_t row() const override { return reader_.row(); }

 private:
  Reader& reader_;
};

enum class TextEncoding : std::uint8_t { kCodePage437, kUtf8 };

// What the user and the file's name say about the encoding, and what the text is read for.
struct EncodingChoices {
  // The file's name says it is UTF-8 (.utf8ans).
  bool utf8Named = false;
  // --encoding: the user says which, over the file's name and content.
  std::optional<TextEncoding> given;
  // --replace: a character with no code page 437 form becomes a look-alike or '?'.
  bool replace = false;
  // --info: the text is read to be described, and a character with no code page 437 form is
  // counted rather than refused.
  bool describe = false;
};

struct EncodingFound {
  TextEncoding encoding = TextEncoding::kCodePage437;
  std::uint64_t textStart = 0;  // past a byte-order mark
  // When the content decided and the other encoding was plausible too: which was taken, and
  // how to choose the other; else "".
  std::string note;
  // UTF-8 was taken by the content, not said by a byte-order mark, the name or --encoding.
  bool utf8ByContent = false;
};

// Whether a character above ASCII is plausible in UTF-8 text (see above), rather than one of
// those that code page 437 art decodes to.
bool isPlausibleText(char32_t character);

// Decides the encoding of the text in bytes 0 to `end` of `input`, by the rule above. Returns
// true, or false with `error` set: a read error, or UTF-8 that --encoding, the byte-order mark
// or the file's name promise and a byte breaks (named by its offset from the file's start,
// from 0).
bool findEncoding(const InputFile& input, std::uint64_t end, const EncodingChoices& choices,
                  EncodingFound* found, std::string* error);

// What --replace draws for a character with no code page 437 form: a look-alike where one
// is close enough (rounded corners as square ones, heavy and dashed lines as light ones,
// typographic quotes and dashes as ASCII, a few letters as the same letter of another
// alphabet), else '?'.
std::uint8_t lookAlikeOf(char32_t character);

// Reads the text in bytes 0 to `end` of `input` into `reader`, up to its first Ctrl-Z, and
// says the encoding found on `picture`, with findEncoding()'s note (and, with --replace, how
// many characters were replaced; described, how many have no form). Returns true, or false
// with `error` set: see findEncoding(), a character with no code page 437 form without
// --replace, and a text that is nothing but its end.
bool readTextArt(const InputFile& input, std::uint64_t end, const EncodingChoices& choices,
                 TextArtReader& reader, Picture* picture, std::string* error);
