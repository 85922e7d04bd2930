// The bytes of a text-art picture: the file's text from its start, up to a Ctrl-Z or its SAUCE
// record, whichever comes first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "file_bytes.hpp"
#include "formats/art/sauce.hpp"
#include "io/error_text.hpp"
#include "io/input_file.hpp"

// Hands each byte of the picture, up to `end` (SauceScan::pictureEnd), to `feed`, which
// returns false to stop there. A Ctrl-Z ends the picture where `inText()` says the format
// reads text; elsewhere (an argument of a format's command) it is a byte like another. A
// picture too large to keep is read on to its end all the same, so that its size is known.
// Returns true, or false with `error` set when the file cannot be read or holds no byte of
// picture.
template <typename Feed, typename InText>
bool feedTextArt(const InputFile& input, std::uint64_t end, Feed feed, InText inText,
                 std::string* error) {
  ByteRange range(input, 0, end);
  bool drawn = false;  // any byte of the picture at all, before a Ctrl-Z
  bool ended = false;
  for (std::string_view block = range.next(); !ended && !block.empty(); block = range.next()) {
    for (std::size_t at = 0; at < block.size() && !ended; ++at) {
      const auto byte = static_cast<std::uint8_t>(block[at]);
      ended = byte == static_cast<std::uint8_t>(kCtrlZ) && inText();
      if (!ended) {
        drawn = true;
        if (!feed(byte)) {
          return true;
        }
      }
    }
  }
  if (range.error() != 0) {
    *error = readErrorText(range.error());
    return false;
  }
  if (!drawn) {
    *error = kNothingButItsEnd;
    return false;
  }
  return true;
}
