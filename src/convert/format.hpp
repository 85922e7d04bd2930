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
  kAdf,
  kIdf,
  kTnd,
  kPcboard,
  kAvatar,
  kText,
  kPng,
  kTerm,
  kPicture,
};

enum class FormatUse { kRead, kWrite };

// The format of this name ("values", "listing", "bin", ...), or of one of its extensions without
// the dot ("csv", "pcb", "avt", "xb"), which are also the names the art world's renderer gives
// its input types. A name two formats share (png: a picture read, a screen's PNG written) is
// the one's that is used that way.
std::optional<Format> formatNamed(std::string_view name, FormatUse use = FormatUse::kRead);

// The format that a file name's extension stands for, in any letter case; as formatNamed, the
// one used that way where two share it.
std::optional<Format> formatOfPath(std::string_view path, FormatUse use = FormatUse::kRead);

std::string_view nameOf(Format format);

// Whether a file's name ends in `extension` (".diz"), in any letter case: for what an
// extension says beyond the format (a .utf8ans file is ANSI in UTF-8, a .diz as wide as its
// text).
bool hasExtension(std::string_view path, std::string_view extension);

// The formats whose files may not give their width (BIN, BSAVE, and the text-art formats but
// XBin, ArtWorx and iCE Draw), so --columns says it; the others give their own, and --columns
// does not change them.
bool takesColumns(Format format);

// PNG and the terminal form are for showing a screen; they cannot be read back.
bool canRead(Format format);

// The other editors' formats (ArtWorx, iCE Draw, TundraDraw, PCBoard, Avatar,
// plain text) are read into the cells and not written back: XBin holds what they hold.
bool canWrite(Format format);

// The names of the formats that can be read, or written, for messages: "values, listing, ...".
std::string formatNames(FormatUse use);
