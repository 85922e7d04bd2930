// What a file's first bytes plainly show it to be, whatever its name says: the signatures of
// the binary formats (XBin, ArtWorx, iCE Draw, TundraDraw, BSAVE), of pictures (PNG, JPEG, GIF,
// BMP), of files that hold no screen at all (ZIP, PDF, OLE documents, a BASIC program in
// tokenized form), and the
// two text formats whose whole text has a shape of its own (a numbered BASIC program with DATA
// lines, comma-separated values). Ordinary text, and anything else that only might be one of
// them, is left to the format its name says.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "convert/format.hpp"

// How many bytes from a file's start formatByContent looks at, at most.
inline constexpr std::size_t kContentLookedAt = std::size_t{64} << 10;

struct Content {
  // The format it is read as; nothing for a file that holds no screen cellconv reads.
  std::optional<Format> format;
  // What it is, for messages: "an XBin picture", "a PNG picture".
  std::string_view name;
  // What to do about it, where it cannot be read: "save it as text (SAVE "NAME",A)"; else "".
  std::string_view advice;
  // It is made of text, as ordinary text may be: plain text takes it as its text.
  bool text = false;
  // It is a BASIC program, in whatever form: the listing reader reads it, or says why not.
  bool basicProgram = false;
};

// What `head`, the first bytes of a file (up to kContentLookedAt), plainly is; `size` is the
// whole file's size where it is known. Nothing where the bytes leave room for doubt.
std::optional<Content> formatByContent(std::string_view head, std::optional<std::uint64_t> size);
