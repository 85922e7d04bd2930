/*
 * Turns a text screen into numbered BASIC lines, a remark and then DATA lines of packed symbols,
 * and reads such lines back into a screen. Writing codes the screen's planes into strings and
 * gives each string its own line. Reading runs in two stages: the line splitter calls startLine,
 * lineByte and endLine, which only store the lines by number, and finish() then checks and decodes
 * them in order. Both directions build the remark with the same function, so the wording written
 * is the wording recognised.
 */
#include "formats/listing/packed_listing.hpp"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "ascii.hpp"
#include "formats/screen/cell_planes.hpp"
#include "formats/listing/listing_layout.hpp"
#include "formats/listing/packed_coding.hpp"
#include "formats/listing/program_text.hpp"
#include "io/fixed_text.hpp"

namespace {

using RemarkText = FixedText<40>;

// What the first line says after REM.
RemarkText remarkText(ScreenSize size) {
  RemarkText text;
  text.appendf(" packed screen %u x %u", size.columns, size.rows);
  return text;
}

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

// The quoted string of a DATA line: DATA in any letter case, blanks, the string, blanks, and
// at most a remark after a colon, which gives BASIC nothing more to READ or to run. Returns an
// empty problem, or what is wrong with the line.
std::string dataString(std::string_view line, std::string_view* symbols) {
  line = skipBlanks(line);
  constexpr std::string_view kData = "DATA";
  // No blank is needed after the keyword, so data"K<" passes as well as DATA "K<".
  for (const char letter : kData) {
    if (line.empty() || toUpper(line.front()) != letter) {
      return "not DATA and one quoted string";
    }
    line.remove_prefix(1);
  }
  line = skipBlanks(line);
  if (line.empty() || line.front() != '"') {
    return "not DATA and one quoted string";
  }
  line.remove_prefix(1);
  // The coding has no quote among its symbols, so the first quote found closes the string. The
  // result is a view into `line`, whose text must outlive it.
  const std::size_t close = line.find('"');
  if (close == std::string_view::npos) {
    return "not DATA and one quoted string";
  }
  *symbols = line.substr(0, close);
  // A remark counts only after a colon: "K<" : REM x passes, while "K<" 'x is refused.
  const std::string_view after = skipBlanks(line.substr(close + 1));
  if (after.empty() ||
      (after.front() == ':' && startsWithRemark(skipBlanks(after.substr(1))))) {
    return {};
  }
  // Its start, printable, names it.
  constexpr std::size_t kShown = 20;
  std::string shown(after.substr(0, kShown));
  std::replace_if(shown.begin(), shown.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
  return "\"" + shown + (after.size() > kShown ? "..." : "") +
         "\" follows the string; only a remark may";
}

bool lineProblem(long number, const char* what, std::string_view detail, std::string* error) {
  FixedText<240> problem;
  // The detail is a view that need not end in a null, so its length is passed with it. The false
  // returned lets callers report and fail in one statement.
  problem.appendf("line %ld: %s%.*s", number, what, static_cast<int>(detail.size()), detail.data());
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
  // The remark takes the first number and each string one step more: from 1000, five strings end
  // at 1050. Checking this before the loop keeps `number` within the limit there.
  const long last = firstLineNumber + static_cast<long>(strings.size()) * kLineStep;
  if (!checkLastLineNumber("packed listing", screen.size, firstLineNumber, last, error)) {
    return false;
  }
  // Its longest line, a full string's from BASIC's last line number, fits a BASIC line.
  static_assert(decimalDigits(kLargestLineNumber) + std::string_view(" DATA \"\"").size() +
                    kMostSymbolsPerString <=
                kMostLineCharacters);
  const RemarkText remark = remarkText(screen.size);
  std::string text = std::to_string(firstLineNumber) + " REM" + std::string(remark.view()) + "\r\n";
  int number = firstLineNumber;
  for (const std::string& symbols : strings) {
    number += kLineStep;
    text += std::to_string(number) + " DATA \"" + symbols + "\"\r\n";
  }
  *bytes = std::move(text);
  return true;
}

bool isPackedRemark(std::string_view text, ScreenSize* size) {
  text = skipBlanks(text);
  if (text.size() < 3 || toUpper(text[0]) != 'R' || toUpper(text[1]) != 'E' ||
      toUpper(text[2]) != 'M') {
    return false;
  }
  text.remove_prefix(3);
  const auto sameLetters = [](char a, char b) { return toUpper(a) == toUpper(b); };
  // The whole rest of the line must match, so a second blank after REM or one at the line's end
  // makes it an ordinary remark.
  const auto* const screen = std::find_if(
      kTextScreens.begin(), kTextScreens.end(), [text, sameLetters](ScreenSize candidate) {
        return std::ranges::equal(text, remarkText(candidate).view(), sameLetters);
      });
  if (screen == kTextScreens.end()) {
    return false;
  }
  if (size != nullptr) {
    *size = *screen;
  }
  return true;
}

void PackedListingParser::startLine(int number, bool twice) {
  // BASIC keeps the last copy of a line; a DATA line given twice is refused when it is read.
  current_ = &lines_[number];
  // Only the text starts afresh. The length of an earlier copy stays, so a copy of 300 characters
  // followed by one of 40 is still refused as too long.
  current_->text.clear();
  current_->twice = twice;
}

void PackedListingParser::lineByte(char byte) {
  // Bytes past the limit are dropped to bound memory. The length given to endLine still counts
  // them, so finish() refuses a line cut here instead of decoding it.
  if (current_->text.size() < kMostLineCharacters) {
    current_->text += byte;
  }
}

void PackedListingParser::endLine(std::size_t characters) {
  // MERGE stops at a line too long for BASIC, whichever copy it is.
  current_->characters = std::max(current_->characters, characters);
  current_ = nullptr;
}

bool PackedListingParser::finish(Screen* screen, std::string* error) const {
  // The size the remark gives, if it is the packed remark.
  ScreenSize remarked;
  // The map is sorted by number, so a first line that is present comes before its DATA lines; if
  // it was dropped, the walk starts at the first DATA line.
  auto line = lines_.begin();
  if (line != lines_.end() && line->first == firstLineNumber_) {
    if (line->second.characters > kMostLineCharacters) {
      return lineProblem(line->first, "", overlongLine(line->second.characters).view(), error);
    }
    if (!startsWithRemark(skipBlanks(line->second.text))) {
      return lineProblem(line->first, "not a remark", "", error);
    }
    // The result is ignored because any remark will do: one that is not the packed remark leaves
    // `remarked` at its default, which skips the size comparison below.
    isPackedRemark(line->second.text, &remarked);
    ++line;
  }
  PackedDecoder decoder;
  long expected = firstLineNumber_;
  // The decoder decides where the listing ends, so later lines are never looked at, whatever they
  // hold.
  for (; !decoder.whole(); ++line) {
    expected += kLineStep;
    if (line == lines_.end() || line->first != expected) {
      // With 1020 expected, finding 1015 names 1015 as a stray line, while finding 1030, or no
      // line, names 1020 as missing.
      const bool stray = line != lines_.end() && line->first < expected;
      return lineProblem(stray ? line->first : expected,
                         stray ? "not part of the packed listing" : "DATA line missing", "", error);
    }
    if (line->second.characters > kMostLineCharacters) {
      return lineProblem(line->first, "", overlongLine(line->second.characters).view(), error);
    }
    if (line->second.twice) {
      return lineProblem(line->first, "DATA line given twice", "", error);
    }
    std::string_view symbols;
    if (const std::string problem = dataString(line->second.text, &symbols); !problem.empty()) {
      return lineProblem(line->first, "", problem, error);
    }
    if (std::string problem; !decoder.take(symbols, &problem)) {
      return lineProblem(line->first, "", problem, error);
    }
  }
  // The packed remark's size must be the one the coding gives.
  const Screen& decoded = decoder.screen();
  // `screen` is assigned only after this last check, so a failure leaves the caller's screen as it
  // was.
  if (remarked != ScreenSize{} && decoded.size != remarked) {
    FixedText<24> size;
    size.appendf("%u x %u", decoded.size.columns, decoded.size.rows);
    return lineProblem(firstLineNumber_,
                       "the remark's size is not the one its DATA gives: ", size.view(), error);
  }
  *screen = decoded;
  return true;
}

bool readPackedListing(std::string_view program, int firstLineNumber, Screen* screen,
                       std::string* error) {
  PackedListingParser parser(firstLineNumber);
  NumberedLines<PackedListingParser> lines(firstLineNumber, firstLineNumber + kListingSpan);
  lines.feed(program, parser);
  // This must come before the parser's finish(): a last line without a line feed gets its endLine,
  // and so its length, only here.
  lines.finish(parser);
  return parser.finish(screen, error);
}
