#include "formats/listing/listing_reader.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ascii.hpp"
#include "formats/listing/packed_listing.hpp"
#include "formats/listing/program_text.hpp"

namespace {

constexpr std::string_view kDataKeyword = "DATA";

// Where the lines of the listing of a screen of each size stand, counted in lines from the
// first: the attribute remark, and the last line.
constexpr int attrRemarkLine(std::size_t size) {
  return attrRemarkOffset(cellsOf(kTextScreens[size])) / kLineStep;
}
constexpr int lastLine(std::size_t size) {
  return lastLineOffset(cellsOf(kTextScreens[size])) / kLineStep;
}

}  // namespace

// The line's number has been read. A line between the listing's lines is wrong for every
// listing that spans it, since BASIC would READ any DATA there.
void ListingParser::startLine(int number, bool twice) {
  lineNumber_ = number;
  const int offset = number - firstLineNumber_;
  if (offset % kLineStep != 0) {
    for (std::size_t size = 0; size < kSizeCount; ++size) {
      if (offset <= lastLine(size) * kLineStep) {
        noteProblem(size, "not part of the listing");
      }
    }
    line_ = -1;
    return;
  }
  line_ = offset / kLineStep;
  seen_[static_cast<std::size_t>(line_)] = true;
  twice_ = twice;
  head_ = {};
  trailing_ = {};
  if (line_ == 0) {
    firstLineText_ = {};
  } else if (line_ == 1) {
    firstItemString_ = false;
  }
  keywordMatched_ = 0;
  statement_ = Statement::kKeyword;
}

// A byte of a line that may be the listing's, read both as a remark and as a DATA statement.
void ListingParser::lineByte(char byte) {
  if (line_ < 0) {
    return;
  }
  statementByte(byte);
  if (head_.view().empty() && isBlank(byte)) {
    return;
  }
  head_.append(std::string_view(&byte, 1));
  if (line_ == 0) {
    firstLineText_.append(std::string_view(&byte, 1));
  }
}

// The line has ended: what it is to the listing of each size that spans it.
void ListingParser::endLine(std::size_t characters) {
  if (line_ < 0) {
    return;
  }
  statementByte('\n');
  const bool remark = startsWithRemark(head_.view());
  if (line_ == 0) {
    packedRemark_ = !firstLineText_.overflowed() && isPackedRemark(firstLineText_.view());
  }
  for (std::size_t size = 0; size < kSizeCount; ++size) {
    const bool remarkLine = line_ == 0 || line_ == attrRemarkLine(size);
    if (line_ == attrRemarkLine(size) && remark) {
      remarkFound_[size] = true;
    }
    if (line_ > lastLine(size)) {
      continue;
    }
    if (characters > kMostLineCharacters) {
      noteProblem(size, overlongLine(characters).view());
    } else if (remarkLine && !remark) {
      noteProblem(size, "not a remark");
    } else if (!remarkLine && twice_) {
      noteProblem(size, "DATA line given twice");
    } else if (!remarkLine && statement_ == Statement::kWrong) {
      noteProblem(size, wrongStatement_.view());
    }
  }
  line_ = -1;
}

void ListingParser::statementByte(char byte) {
  switch (statement_) {
    case Statement::kKeyword:
      keyword(byte);
      return;
    case Statement::kItemStart:
    case Statement::kItemDigits:
    case Statement::kItemEnd:
      item(byte);
      return;
    case Statement::kAfterItems:
      trailingText(byte);
      return;
    case Statement::kWhole:
    case Statement::kWrong:
      return;
  }
}

void ListingParser::keyword(char byte) {
  if (keywordMatched_ == 0 && isBlank(byte)) {
    return;
  }
  if (toUpper(byte) != kDataKeyword[keywordMatched_]) {
    wrong("not a DATA statement");
    return;
  }
  if (++keywordMatched_ == kDataKeyword.size()) {
    items_ = 0;
    startItem();
  }
}

void ListingParser::startItem() {
  digits_ = 0;
  value_ = 0;
  statement_ = Statement::kItemStart;
}

void ListingParser::item(char byte) {
  if (isBlank(byte)) {
    if (statement_ == Statement::kItemDigits) {
      statement_ = Statement::kItemEnd;
    }
    return;
  }
  // The first DATA line of a packed listing starts with a string, which a hex listing never
  // holds.
  if (byte == '"' && line_ == 1 && items_ == 0 && statement_ == Statement::kItemStart) {
    firstItemString_ = true;
  }
  // BASIC ends a DATA statement at a colon as at the end of its line.
  if (byte == ',' || byte == '\n' || byte == ':') {
    if (digits_ == 0) {
      badItem();
      return;
    }
    store();
    if (byte == ',') {
      if (items_ == kBytesPerDataLine) {
        wrong("more than %d items", kBytesPerDataLine);
        return;
      }
      startItem();
      return;
    }
    if (items_ != kBytesPerDataLine) {
      wrong("%d items, expected %d", items_, kBytesPerDataLine);
      return;
    }
    statement_ = byte == ':' ? Statement::kAfterItems : Statement::kWhole;
    return;
  }
  const int digit = hexValue(byte);
  if (digit < 0 || statement_ == Statement::kItemEnd || digits_ == 2) {
    badItem();
    return;
  }
  value_ = value_ * 16 + digit;
  ++digits_;
  statement_ = Statement::kItemDigits;
}

// What follows the colon after a DATA line's items: only a remark may stand there, so that the
// line gives BASIC nothing more to READ or to run. Its start is kept, printable, to name it in a
// message.
void ListingParser::trailingText(char byte) {
  if (byte != '\n') {
    if (!(trailing_.view().empty() && isBlank(byte))) {
      trailing_.append(byte >= ' ' && byte <= '~' ? std::string_view(&byte, 1) : "?");
    }
    return;
  }
  statement_ = Statement::kWhole;
  if (!startsWithRemark(trailing_.view()) && !trailing_.view().empty()) {
    const bool cut = trailing_.overflowed();
    wrong("\"%.*s%s\" follows the items; only a remark may",
          static_cast<int>(trailing_.view().size()), trailing_.view().data(), cut ? "..." : "");
  }
}

void ListingParser::store() {
  const auto at =
      static_cast<std::size_t>(line_) * kBytesPerDataLine + static_cast<std::size_t>(items_);
  lineBytes_[at] = static_cast<std::uint8_t>(value_);
  ++items_;
}

void ListingParser::badItem() { wrong("item %d is not one or two hex digits", items_ + 1); }

// The line is no well-formed DATA statement, for this reason.
template <typename... Args>
void ListingParser::wrong(const char* what, Args... args) {
  wrongStatement_ = {};
  wrongStatement_.appendf(what, args...);
  statement_ = Statement::kWrong;
}

// The listing of a screen of this size would refuse the current line for this reason; its first
// such problem in the input is the one told.
void ListingParser::noteProblem(std::size_t size, std::string_view what) {
  ++problemCounts_[size];
  Problem& problem = problems_[size];
  if (problem.view().empty()) {
    problem.appendf("line %d: %.*s", lineNumber_, static_cast<int>(what.size()), what.data());
  }
}

ListingParser::Problem ListingParser::problemOf(std::size_t size, int* count) const {
  Problem problem = problems_[size];
  *count = problemCounts_[size];
  for (int line = 1; line <= lastLine(size); ++line) {
    if (line != attrRemarkLine(size) && !seen_[static_cast<std::size_t>(line)]) {
      if (problem.view().empty()) {
        problem.appendf("line %d: DATA line missing", firstLineNumber_ + line * kLineStep);
      }
      ++*count;
    }
  }
  return problem;
}

// Without an attribute remark, the listing of at most one size can be whole: each size's remark
// line is a DATA line of every larger size's listing, and may not be one in its own. When none
// is whole, the size judged is the one that leaves the fewest lines unexplained: its own lines
// wrong or missing, and the lines past it that a larger listing would take (a smaller listing
// followed by lines in its very shape is rather the larger one, damaged). Where several come
// equal and find different faults, nothing tells which was meant, and each one's is told.
std::size_t ListingParser::sizeWithoutRemark(std::string* error) const {
  std::array<Problem, kSizeCount> problems;
  std::array<int, kSizeCount> counts{};
  for (std::size_t size = 0; size < kSizeCount; ++size) {
    problems[size] = problemOf(size, &counts[size]);
    if (counts[size] == 0) {
      return size;
    }
    const auto* const past = seen_.begin() + lastLine(size) + 1;
    counts[size] += static_cast<int>(std::count(past, seen_.end(), true));
  }
  const int fewest = *std::min_element(counts.begin(), counts.end());
  std::size_t chosen = kSizeCount;
  bool differ = false;
  std::string readings;
  for (std::size_t size = 0; size < kSizeCount; ++size) {
    if (counts[size] != fewest) {
      continue;
    }
    if (chosen == kSizeCount) {
      chosen = size;
    }
    differ = differ || problems[size].view() != problems[chosen].view();
    FixedText<200> reading;
    reading.appendf("%s as %u x %u, %.*s", readings.empty() ? "" : ";", kTextScreens[size].columns,
                    kTextScreens[size].rows, static_cast<int>(problems[size].view().size()),
                    problems[size].view().data());
    readings += reading.view();
  }
  *error = differ ? "without its ' attr remark the listing's size is unclear:" + readings
                  : std::string(problems[chosen].view());
  return kSizeCount;
}

bool ListingParser::finish(ListedScreen* screen, std::string* error) const {
  if (packed()) {
    *error =
        "the listing is a packed screen, written by cellconv --packed, which only cellconv "
        "reads: cellconv GAME.BAS screen.csv";
    return false;
  }
  // The first line that holds an attribute remark decides; else the lines that are there.
  const auto* const found = std::find(remarkFound_.begin(), remarkFound_.end(), true);
  auto size = static_cast<std::size_t>(found - remarkFound_.begin());
  if (found == remarkFound_.end()) {
    size = sizeWithoutRemark(error);
    if (size == kSizeCount) {
      return false;
    }
  }
  if (!checkLastLineNumber("listing", kTextScreens[size], firstLineNumber_,
                           lastLineNumber(firstLineNumber_, cellsOf(kTextScreens[size])), error)) {
    return false;
  }
  int count = 0;
  if (const Problem problem = problemOf(size, &count); count != 0) {
    *error = problem.view();
    return false;
  }
  // The DATA lines of each plane follow its remark line, eight bytes each.
  const std::size_t cells = cellsOf(kTextScreens[size]);
  const auto attrStart = static_cast<std::size_t>(attrRemarkLine(size) + 1) * kBytesPerDataLine;
  screen->size = kTextScreens[size];
  std::copy_n(lineBytes_.begin() + kBytesPerDataLine, cells, screen->charPlane.begin());
  std::copy_n(lineBytes_.begin() + static_cast<std::ptrdiff_t>(attrStart), cells,
              screen->attrPlane.begin());
  return true;
}

bool ListingReader::read(std::FILE* input, int firstLineNumber, ListedScreen* screen,
                         std::string* error) {
  ListingParser parser(firstLineNumber);
  return readNumberedLines(input, firstLineNumber, firstLineNumber + kListingSpan, parser, error) &&
         parser.finish(screen, error);
}
