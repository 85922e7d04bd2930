// Reads a screen from a file in any format that can be read, and makes the bytes of a screen
// in any format: the formats' units, wired to the user's options.
#pragma once

#include <string>

#include "convert/conversion_options.hpp"
#include "convert/format.hpp"
#include "formats/screen.hpp"

// Reads `path` ("-": standard input) as `format` into `screen`. Returns true, or false with
// `error` saying what is wrong.
bool readScreen(Format format, const std::string& path, const ConversionOptions& options,
                Screen* screen, std::string* error);

// The bytes of `screen` as `format` into `bytes`. Returns true, or false with `error` saying
// why they cannot be made.
bool writeScreen(Format format, const Screen& screen, const ConversionOptions& options,
                 std::string* bytes, std::string* error);
