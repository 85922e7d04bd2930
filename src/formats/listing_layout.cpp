/*
 * Refuses a first line number that would carry the listing's end past BASIC's limit.
 */
#include "formats/listing_layout.hpp"

#include "io/fixed_text.hpp"

bool checkLastLineNumber(int firstLineNumber, ScreenSize size, std::string* error) {
  const int last = lastLineNumber(firstLineNumber, cellsOf(size));
  // An 80 x 50 listing ends 10010 after its start, so 55519 still passes.
  if (last <= kLargestLineNumber) {
    return true;
  }
  FixedText<160> problem;
  problem.appendf("the listing of the %u x %u screen from line %d would end at line %d, past %d, "
                  "BASIC's largest line number",
                  size.columns, size.rows, firstLineNumber, last, kLargestLineNumber);
  *error = problem.view();
  return false;
}
