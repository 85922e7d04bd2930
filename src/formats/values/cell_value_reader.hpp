// Reads the comma-separated cell values from a byte stream: into cellpack's CellImage, or field
// by field for a reader of any screen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "ascii.hpp"
#include "cell_image.hpp"
#include "formats/values/field_converter.hpp"
#include "io/text_input.hpp"

struct ReadResult {
  // Commas read: one fewer than the number of fields. 64 bits wide so that no input, however
  // long, can wrap it around to a count that looks well formed.
  std::uint64_t separatorCount = 0;
  // errno of a failed read; 0 when the input simply ended.
  int error = 0;
  // The input is UTF-16 text, which cannot be read as values; nothing of it was read.
  bool utf16 = false;
  // Some field holds digits on both sides of a line break: a line break was meant to separate
  // values, which only a comma does.
  bool lineBreakBetweenDigits = false;
};

struct CellValueReader {
  // Reads `input` to its end (or to its first Ctrl-Z byte) and packs field n into cell
  // n mod 1000 of the cleared `image`: fields 0-999 are character codes, 1000-1999 upper
  // attribute bits, 2000-2999 lower attribute bits. Fields 3000 and above that a comma ends
  // are counted but not stored. The last field, which no comma ends, is ORed into the
  // attribute byte of its cell whatever its number: in a well-formed input it is field 2999.
  // Carriage returns are dropped wherever they stand. Judging the count is the caller's
  // business; an input with surplus fields is rejected there, whatever the image holds.
  static ReadResult read(std::FILE* input, CellImage& image);

  // Reads `input` to its end (or to its first Ctrl-Z byte; carriage returns dropped) and hands
  // every field to `store(fieldNumber, value, last)` in order, `last` true for the one that no
  // comma ends. A field converts as FieldConverter says, and may be of any length: memory
  // stays fixed whatever the input holds.
  template <typename Store>
  static ReadResult readFields(const TextSource& input, Store store);
};

template <typename Store>
ReadResult CellValueReader::readFields(const TextSource& input, Store store) {
  constexpr char kSeparator = ',';
  ReadResult result;
  FieldConverter field;
  bool digitsSeen = false;  // in this field
  bool lineBreakAfterDigits = false;
  TextInput text(input);
  for (std::string_view piece = text.next(); !piece.empty(); piece = text.next()) {
    for (const char byte : piece) {
      if (byte == kSeparator) {
        store(result.separatorCount, field.value(), false);
        field.reset();
        ++result.separatorCount;
        digitsSeen = lineBreakAfterDigits = false;
        continue;
      }
      field.feed(static_cast<unsigned char>(byte));
      if (isDigit(byte)) {
        result.lineBreakBetweenDigits = result.lineBreakBetweenDigits || lineBreakAfterDigits;
        digitsSeen = true;
      } else if (byte == '\n') {
        lineBreakAfterDigits = digitsSeen;
      }
    }
  }
  result.error = text.error();
  result.utf16 = text.isUtf16();
  store(result.separatorCount, field.value(), true);
  return result;
}
