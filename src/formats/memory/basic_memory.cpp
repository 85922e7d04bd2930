/*
 * Adds up what a listing's lines would occupy in a stored program, cutting the text at its line
 * feeds and pricing each line by itself, without building the program.
 */
#include "formats/memory/basic_memory.hpp"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kLineFrame = 2 + 2 + 1;  // link, line number, end byte
constexpr std::size_t kApostropheCost = 3;

std::size_t lineSize(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  std::size_t at = line.find_first_not_of("0123456789");
  // A line of digits alone, or of digits and blanks, leaves no text and costs just the frame.
  at = at == std::string_view::npos ? line.size() : line.find_first_not_of(' ', at);
  std::string_view text = at == std::string_view::npos ? std::string_view{} : line.substr(at);
  std::size_t size = kLineFrame;
  // A keyword is stored as a one-byte token; the rest of the line as it is typed.
  constexpr std::array<std::string_view, 4> kKeywords{"DATA", "data", "REM", "rem"};
  const auto* keyword = std::find_if(kKeywords.begin(), kKeywords.end(), [text](std::string_view word) {
    return text.substr(0, word.size()) == word;
  });
  if (keyword != kKeywords.end()) {
    // The blank after the keyword counts: "data 00,01" takes 5 + 1 + 10 - 4 = 12 bytes.
    return size + 1 + text.size() - keyword->size();
  }
  if (text.substr(0, 1) == "'") {
    return size + kApostropheCost + text.size() - 1;
  }
  return size + text.size();
}

}  // namespace

std::size_t mergedSize(std::string_view listing) {
  std::size_t size = 0;
  while (!listing.empty()) {
    const std::size_t end = listing.find('\n');
    size += lineSize(listing.substr(0, end));
    // A last line without a line feed takes all that is left, which ends the loop.
    listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
  }
  return size;
}
