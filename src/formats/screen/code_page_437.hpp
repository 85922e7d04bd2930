// The PC's characters, code page 437, in UTF-8 as the VGA font draws them: for the terminal and
// for words that text-art files carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The UTF-8 of what the VGA font draws for `byte`: code page 437, with the glyphs of bytes 1-31
// and 127, and blanks for 0 and 255.
std::string_view glyphOf(std::uint8_t byte);

// `text`, bytes of code page 437, in UTF-8: each byte as glyphOf() gives it, so that no control
// character reaches a terminal as such.
std::string utf8Of(std::string_view text);
