// The text of a text-art file (ANSI, plain text, PCBoard), read in either of the encodings it
// comes in: code page 437, as DOS wrote it, or UTF-8, as today's editors and terminals write it.
// The content decides which:
//   - a UTF-8 byte-order mark (EF BB BF) at the start: UTF-8, and every byte after it must be
//     valid UTF-8;
//   - a file whose name says UTF-8 (.utf8ans): UTF-8, and every byte must be valid UTF-8;
//   - else UTF-8 when the text is valid UTF-8, holds characters of more than one byte, and at
//     least half of those have a code page 437 form (code page 437 art whose bytes happen to
//     make valid UTF-8 decodes to characters the PC does not have); code page 437 otherwise
//     (ASCII alone reads the same either way).
// The text ends at its first Ctrl-Z in either encoding (no byte of a longer UTF-8 character can
// be 1A), and only the text is looked at: a SAUCE record after it is not.
//
// A reader takes the text through four calls. Each byte of code page 437 text, and each ASCII
// character of UTF-8 text, is fed to it as it stands, so that controls and escape sequences
// are read as controls. Every other Unicode character is mapped to its code page 437 code: one
// above 127 is fed as its byte would be (so that it ends an unfinished escape sequence just as
// that byte does), and the pictures of the controls and of 127 are drawn, whatever their code:
// U+2192 (code 26) is an arrow in the picture, never the Ctrl-Z that ends the file. A character
// with no code page 437 form is refused, naming it and the cell it would be drawn in, or with
// --replace drawn as a look-alike or '?'.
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
  // A character drawn at the cursor whatever its code.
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

// What the user and the file's name say about the encoding.
struct EncodingChoices {
  // The file's name says it is UTF-8 (.utf8ans).
  bool utf8Named = false;
  // --replace: a character with no code page 437 form becomes a look-alike or '?'.
  bool replace = false;
};

enum class TextEncoding : std::uint8_t { kCodePage437, kUtf8 };

struct EncodingFound {
  TextEncoding encoding = TextEncoding::kCodePage437;
  std::uint64_t textStart = 0;  // past a byte-order mark
};

// Decides the encoding of the text in bytes 0 to `end` of `input`, by the rule above. Returns
// true, or false with `error` set: a read error, or UTF-8 that the byte-order mark or the
// file's name promise and a byte breaks (named by its offset from the file's start, from 0).
bool findEncoding(const InputFile& input, std::uint64_t end, bool utf8Named,
                  EncodingFound* found, std::string* error);

// What --replace draws for a character with no code page 437 form: a look-alike where one
// is close enough (rounded corners as square ones, heavy and dashed lines as light ones,
// typographic quotes and dashes as ASCII, a few letters as the same letter of another
// alphabet), else '?'.
std::uint8_t lookAlikeOf(char32_t character);

// Reads the text in bytes 0 to `end` of `input` into `reader`, up to its first Ctrl-Z, and
// says the encoding found on `picture` (and, with --replace, how many characters were
// replaced). Stops early once the picture is too large. Returns true, or false with `error`
// set: see findEncoding(), a character with no code page 437 form without --replace, and a
// text that is nothing but its end.
bool readTextArt(const InputFile& input, std::uint64_t end, const EncodingChoices& choices,
                 TextArtReader& reader, Picture* picture, std::string* error);
