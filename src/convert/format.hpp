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
  kPcboard,
  kAvatar,
  kPng,
  kTerm,
};

// The format of this name ("values", "listing", "bin", ...).
std::optional<Format> formatNamed(std::string_view name);

// The format that a file name's extension stands for, in any letter case.
std::optional<Format> formatOfPath(std::string_view path);

std::string_view nameOf(Format format);

// BIN, BSAVE, ANSI, TundraDraw, PCBoard and Avatar may not give their width, so --columns
// says it; the other formats give their own, and --columns does not change them.
bool takesColumns(Format format);

// PNG and the terminal form are for showing a screen; they cannot be read back.
bool canRead(Format format);

// TundraDraw is read into the 16 colours and not written back; PCBoard and Avatar are read
// only.
bool canWrite(Format format);

// All the names, for messages and help: "values, listing, ...".
std::string_view formatNames();
