// The formats cellconv converts between, by name and by file name extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class Format {
  kValues,
  kListing,
  kBin,
  kXbin,
  kAnsi,
  kBsave,
  kTnd,
  kAdf,
  kIdf,
  kPng,
  kTerm,
};

// The format of this name ("values", "listing", "bin", ...).
std::optional<Format> formatNamed(std::string_view name);

// The format that a file name's extension stands for, in any letter case.
std::optional<Format> formatOfPath(std::string_view path);

std::string_view nameOf(Format format);

// BIN, BSAVE, ANSI and TundraDraw may not give their width, so --columns says it; the other
// formats give their own, and --columns does not change them.
bool takesColumns(Format format);

// PNG and the terminal form are for showing a screen; they cannot be read back.
bool canRead(Format format);

// The other editors' formats (TundraDraw, ArtWorx, iCE Draw) are read into the cells and not
// written back: XBin holds what they hold.
bool canWrite(Format format);

// All the names, for messages and help: "values, listing, ...".
std::string_view formatNames();
