/*
 * Works out the bytes that a BASIC listing takes in memory from its text alone, adding up a size
 * for each line.
 */
#include "formats/basic_memory.hpp"

namespace {

constexpr std::size_t kLineFrame = 2 + 2 + 1;  // link, line number, end byte
constexpr std::size_t kApostropheCost = 3;

std::size_t lineSize(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  std::size_t at = line.find_first_not_of("0123456789");
  // A line of digits alone, or an empty one, leaves no text and costs just the frame.
  at = at == std::string_view::npos ? line.size() : line.find_first_not_of(' ', at);
  std::string_view text = at == std::string_view::npos ? std::string_view{} : line.substr(at);
  std::size_t size = kLineFrame;
  for (const std::string_view keyword : {std::string_view("DATA"), std::string_view("data"),
                                         std::string_view("REM"), std::string_view("rem")}) {
    if (text.substr(0, keyword.size()) == keyword) {
      // The keyword shrinks to one byte and the rest counts as typed: "10 REM HI" is 5 + 1 + 3 =
      // 9. Lines starting otherwise, apostrophes aside, count each character.
      return size + 1 + text.size() - keyword.size();
    }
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
    // Without a newline, `end` is npos and the rest is the last line.
    size += lineSize(listing.substr(0, end));
    listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
  }
  return size;
}
