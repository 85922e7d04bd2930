// Reads a screen from a file in any format that can be read, and makes the bytes of a screen
// in any format: the formats' units, wired to the user's options.
#pragma once

#include <string>

#include "convert/format.hpp"
#include "formats/screen.hpp"

// Reads `path` ("-": standard input) as `format` into `screen`. Returns "" or what is wrong.
std::string readScreen(Format format, const std::string& path, const ConversionOptions& options,
                       Screen& screen);

// The bytes of `screen` as `format` into `bytes`. Returns "" or why they cannot be made.
std::string writeScreen(Format format, const Screen& screen, const ConversionOptions& options,
                        std::string& bytes);
