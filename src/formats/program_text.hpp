// A BASIC program saved as text, read whole: what cellconv reads a listing from when it must
// look at the program before knowing which listing it holds.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The most of a program read whole: far beyond what BASIC's 64 KiB can hold as text.
inline constexpr std::size_t kMostProgramText = std::size_t{16} << 20;

// True when `start`, the first bytes of a program, are those of one saved as text; else false,
// with `error` saying how it was saved (tokenized, protected) and what to do.
bool savedAsText(std::string_view start, std::string* error);

// Reads `input` to its end (or its first Ctrl-Z byte, carriage returns dropped) into `text`.
// Returns true, or false with `error` saying why: a read error, UTF-16 text, a program not
// saved as text, or more than kMostProgramText bytes.
bool readProgramText(std::FILE* input, std::string* text, std::string* error);
