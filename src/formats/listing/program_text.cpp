/*
 * Streams a BASIC program's text to a callback piece by piece, after checking from its first byte
 * that it was saved as text. Read errors and UTF-16 are reported only once the stream stops, so
 * the callback may already have taken pieces when the result is false.
 */
#include "formats/listing/program_text.hpp"

#include "io/error_text.hpp"
#include "io/text_input.hpp"

namespace {

constexpr char kTokenizedMark = '\xFF';
constexpr char kProtectedMark = '\xFE';

}  // namespace

FixedText<64> overlongLine(std::size_t characters) {
  FixedText<64> text;
  text.appendf("%zu characters, more than a BASIC line's %zu", characters, kMostLineCharacters);
  return text;
}

bool savedAsText(std::string_view start, std::string* error) {
  // A program saved in the interpreter's tokenized form starts with 0xFF, or with 0xFE when it
  // is protected; only a program saved as text holds readable DATA lines.
  if (start.empty() || (start[0] != kTokenizedMark && start[0] != kProtectedMark)) {
    return true;
  }
  *error = start[0] == kTokenizedMark
               ? "the program is saved in tokenized form; save it as text (SAVE \"NAME\",A) and "
                 "try again"
               : "the program is saved protected (SAVE \"NAME\",P), which no tool can read back; "
                 "use a copy saved as text (SAVE \"NAME\",A)";
  return false;
}

bool readProgramText(const TextSource& input, const std::function<void(std::string_view)>& take,
                     std::string* error) {
  TextInput stream(input);
  bool first = true;
  // An empty piece ends the loop for a failure as well as for the end of the text; the checks
  // below tell which it was.
  for (std::string_view piece = stream.next(); !piece.empty(); piece = stream.next()) {
    if (first && !savedAsText(piece, error)) {
      return false;
    }
    first = false;
    take(piece);
  }
  if (stream.isUtf16()) {
    *error = kUtf16Message;
    return false;
  }
  if (stream.error() != 0) {
    *error = readErrorText(stream.error());
    return false;
  }
  // Still true only when no piece came. Tested last, so that a failed read is not reported as
  // empty input.
  if (first) {
    *error = "the input is empty";
    return false;
  }
  return true;
}
