#include "formats/picture/gd_message.hpp"

#include <algorithm>
#include <array>

std::string gdMessageLine(std::string_view message) {
  // What libgd's readers say of the library they call before what it says is wrong.
  constexpr std::array<std::string_view, 3> kLibraryWords{
      "fatal libpng error:", "JPEG library reports unrecoverable error:", "recoverable error:"};
  // Blanks and control characters, each run one blank, none at the start.
  std::string line;
  for (const char byte : message) {
    if (byte != ' ' && static_cast<unsigned char>(byte) >= 0x20 && byte != '\x7F') {
      line += byte;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  const auto dropThrough = [&line](std::size_t end) {
    line.erase(0, std::min(line.find_first_not_of(' ', end), line.size()));
  };
  // The reader's own name: "gd-png:", "gd-png error:", "gd-jpeg, libjpeg:".
  if (const std::size_t colon = line.find(':');
      line.starts_with("gd-") && colon != std::string::npos) {
    dropThrough(colon + 1);
  }
  for (const std::string_view words : kLibraryWords) {
    if (line.starts_with(words)) {
      dropThrough(words.size());
    }
  }
  if (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}
