// The PC's characters, code page 437, as Unicode: each of the 256 codes has one Unicode form,
// the character the VGA font draws for it, and the terminal shows the text art world's files in
// the same forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The Unicode form of `code`: code page 437 as it is usually mapped for 32-126 and 128-255
// (255 is the no-break space U+00A0), the pictures the VGA font draws for the controls 1-31
// (such as U+263A for 1 and U+2192 for 26) and U+2302 for 127, and U+0000 for 0.
char32_t unicodeOf(std::uint8_t code);

// The code whose Unicode form is `character`, if any: unicodeOf() read backwards.
std::optional<std::uint8_t> codeOf(char32_t character);

// The UTF-8 of what the VGA font draws for `byte`, for a terminal: its Unicode form, but a
// space for 0 and 255, which the font draws blank.
std::string_view glyphOf(std::uint8_t byte);

// `text`, bytes of code page 437, in UTF-8: each byte as glyphOf() gives it, so that no control
// character reaches a terminal as such.
std::string utf8Of(std::string_view text);
