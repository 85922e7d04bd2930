/*
 * Turns a text screen into numbered BASIC lines and back. Writing splits the screen into planes,
 * has them coded as strings and puts one string on each DATA line after a remark. Reading first
 * indexes the program's lines by number, then feeds the strings in that order to one decoder until
 * it is whole. The parsing helpers work on views into the program text, which must therefore
 * outlive the index.
 */
#include "formats/packed_listing.hpp"

#include <map>
#include <utility>
#include <vector>

#include "formats/cell_planes.hpp"
#include "formats/listing_layout.hpp"
#include "formats/packed_coding.hpp"
#include "io/fixed_text.hpp"

namespace {

bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }
bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

// Whether `text` starts with `word` in any letter case; if so, drops it.
bool takeWord(std::string_view& text, std::string_view word) {
  // On a mismatch `text` is left as it was, so a caller can try another word on it. Nothing need
  // follow the word: DATA"..." passes as well as DATA "...".
  if (text.size() < word.size()) {
    return false;
  }
  for (std::size_t at = 0; at < word.size(); ++at) {
    const char c = text[at];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const char wanted = word[at] >= 'a' && word[at] <= 'z'
                            ? static_cast<char>(word[at] - 'a' + 'A')
                            : word[at];
    if (upper != wanted) {
      return false;
    }
  }
  text.remove_prefix(word.size());
  return true;
}

// The numbered lines of a program from `first` on, by number, each the text after its number;
// a number given twice is kept at its first line and named in `twice`.
std::map<long, std::string_view> numberedLines(std::string_view program, int first, long* twice) {
  std::map<long, std::string_view> lines;
  *twice = -1;
  while (!program.empty()) {
    const std::size_t end = program.find('\n');
    std::string_view line = skipBlanks(program.substr(0, end));
    // Without a final newline `end` is npos, and npos + 1 would wrap to 0, drop nothing and loop
    // for ever.
    program.remove_prefix(end == std::string_view::npos ? program.size() : end + 1);
    long number = 0;
    std::size_t digits = 0;
    while (digits < line.size() && isDigit(line[digits])) {
      // Stops growing once it reaches 1000000, so a long run of digits cannot overflow: 12345678
      // stays at 1234567. The digits are still counted, so that the line's text starts after the
      // last of them.
      number = number < 1000000 ? number * 10 + (line[digits] - '0') : number;
      ++digits;
    }
    // Drops unnumbered lines and those below `first`, so the map's lowest key is `first` whenever
    // that line exists.
    if (digits == 0 || number < first) {
      continue;
    }
    if (!lines.emplace(number, line.substr(digits)).second && *twice < 0) {
      *twice = number;
    }
  }
  return lines;
}

// The remark's text after REM or ', if the line is a remark.
bool remarkText(std::string_view line, std::string_view* text) {
  line = skipBlanks(line);
  if (!takeWord(line, "'") && !takeWord(line, "REM")) {
    return false;
  }
  *text = skipBlanks(line);
  return true;
}

// The quoted string of a DATA line: DATA, blanks, the string, blanks.
bool dataString(std::string_view line, std::string_view* symbols) {
  line = skipBlanks(line);
  if (!takeWord(line, "DATA")) {
    return false;
  }
  line = skipBlanks(line);
  if (!takeWord(line, "\"")) {
    return false;
  }
  // The coding has no quote among its symbols, so the first one found ends the string. Anything
  // but blanks after it, such as a second DATA item, is refused.
  const std::size_t close = line.find('"');
  if (close == std::string_view::npos || !skipBlanks(line.substr(close + 1)).empty()) {
    return false;
  }
  *symbols = line.substr(0, close);
  return true;
}

// Always returns false, so that a caller can set the error and fail in one statement. `what` or
// `detail` may be empty.
bool lineProblem(long number, const char* what, const std::string& detail, std::string* error) {
  FixedText<240> problem;
  problem.appendf("line %ld: %s%s", number, what, detail.c_str());
  *error = problem.view();
  return false;
}

}  // namespace

bool writePackedListing(const Screen& screen, int firstLineNumber, std::string* bytes,
                        std::string* error) {
  CellPlanes planes;
  if (!textScreenPlanes(screen, "packed listing", &planes, error)) {
    return false;
  }
  const std::vector<std::string> strings = encodePacked(planes);
  const long last = firstLineNumber + static_cast<long>(strings.size()) * kLineStep;
  if (last > kLargestLineNumber) {
    FixedText<200> problem;
    problem.appendf("the packed listing of the %u x %u screen from line %d would end at line %ld, "
                    "past %d, BASIC's largest line number",
                    screen.size.columns, screen.size.rows, firstLineNumber, last,
                    kLargestLineNumber);
    *error = problem.view();
    return false;
  }
  FixedText<80> remark;
  remark.appendf("%d REM %.*s %u x %u\r\n", firstLineNumber,
                 static_cast<int>(kPackedRemark.size()), kPackedRemark.data(),
                 screen.size.columns, screen.size.rows);
  std::string text(remark.view());
  int number = firstLineNumber;
  for (const std::string& symbols : strings) {
    number += kLineStep;
    // With a five-digit number and 240 symbols the line is 5 + 7 + 240 + 1 = 253 characters, 255
    // with CR LF.
    text += std::to_string(number) + " DATA \"" + symbols + "\"\r\n";
  }
  *bytes = std::move(text);
  return true;
}

bool isPackedListing(std::string_view program, int firstLineNumber) {
  long twice = 0;
  const auto lines = numberedLines(program, firstLineNumber, &twice);
  const auto first = lines.find(firstLineNumber);
  std::string_view text;
  // Looks at the remark's words only, neither its size nor the DATA, so readPackedListing may
  // still refuse what passes here.
  return first != lines.end() && remarkText(first->second, &text) &&
         takeWord(text, kPackedRemark);
}

bool readPackedListing(std::string_view program, int firstLineNumber, Screen* screen,
                       std::string* error) {
  long twice = 0;
  const auto lines = numberedLines(program, firstLineNumber, &twice);
  std::string_view remark;
  // The empty test must come first, as begin() of an empty map cannot be dereferenced. The two
  // calls strip the remark down to its size, which is compared once the DATA is decoded.
  if (lines.empty() || lines.begin()->first != firstLineNumber ||
      !remarkText(lines.begin()->second, &remark) || !takeWord(remark, kPackedRemark)) {
    return lineProblem(firstLineNumber, "not the remark of a packed screen", "", error);
  }
  PackedDecoder decoder;
  long expected = firstLineNumber;
  // Stops as soon as both planes are whole, so the program's later lines are never examined.
  for (auto line = std::next(lines.begin()); !decoder.whole(); ++line) {
    expected += kLineStep;
    if (line == lines.end() || line->first != expected) {
      // With 1020 expected, finding 1015 names 1015 as a stray, while finding 1030 or no line at
      // all reports 1020 as missing.
      const bool stray = line != lines.end() && line->first < expected;
      return lineProblem(stray ? line->first : expected,
                         stray ? "not part of the packed listing" : "DATA line missing", "", error);
    }
    if (line->first == twice) {
      return lineProblem(twice, "given twice", "", error);
    }
    std::string_view symbols;
    if (!dataString(line->second, &symbols)) {
      return lineProblem(line->first, "not DATA and one quoted string", "", error);
    }
    // The decoder carries its plane and position from one string to the next, so the strings must
    // arrive in line order.
    if (std::string problem; !decoder.take(symbols, &problem)) {
      return lineProblem(line->first, "", problem, error);
    }
  }
  // The remark's size must be the one the coding gives.
  const Screen& decoded = decoder.screen();
  FixedText<24> size;
  size.appendf("%u x %u", decoded.size.columns, decoded.size.rows);
  // Only blanks before the size are skipped; the rest must match to the character. `screen` is
  // assigned after this last check, so a refused listing leaves it untouched.
  if (skipBlanks(remark) != size.view()) {
    return lineProblem(firstLineNumber, "the remark's size is not the one its DATA gives: ",
                       std::string(size.view()), error);
  }
  *screen = decoded;
  return true;
}
