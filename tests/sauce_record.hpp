// The end of a text-art file with SAUCE, built byte by byte for the format tests: a Ctrl-Z,
// the comment block when there is one ("COMNT" and 64 bytes a line), then the 128-byte record.
#pragma once

#include <cstdint>
#include <string>

inline std::string sauceEnding(std::uint8_t dataType, std::uint8_t fileType, unsigned width,
                               bool ice, int commentLines) {
  std::string comments;
  if (commentLines > 0) {
    comments = "COMNT";
    for (int line = 0; line < commentLines; ++line) {
      comments += "Drawn for the title screen" + std::string(64 - 26, ' ');
    }
  }
  std::string record = "SAUCE00" + std::string(83, ' ') + std::string(38, '\0');
  record[94] = static_cast<char>(dataType);
  record[95] = static_cast<char>(fileType);
  record[96] = static_cast<char>(width & 0xFF);
  record[97] = static_cast<char>(width >> 8);
  record[104] = static_cast<char>(commentLines);
  record[105] = ice ? 1 : 0;
  return "\x1a" + comments + record;
}
