/*
 * Refuses a listing whose last line would pass BASIC's limit: an 80 x 50 hex listing started at
 * 60000 would end at 70010, while one ending exactly at 65529 passes.
 */
#include "formats/listing/listing_layout.hpp"

#include "io/fixed_text.hpp"

bool checkLastLineNumber(std::string_view listing, ScreenSize size, int firstLineNumber,
                         long lastLine, std::string* error) {
  if (lastLine <= kLargestLineNumber) {
    return true;
  }
  FixedText<200> problem;
  problem.appendf(
      "the %.*s of the %u x %u screen from line %d would end at line %ld, past %d, "
      "BASIC's largest line number",
      static_cast<int>(listing.size()), listing.data(), size.columns, size.rows, firstLineNumber,
      lastLine, kLargestLineNumber);
  *error = problem.view();
  return false;
}
