#include "convert/format.hpp"

#include <algorithm>
#include <array>

#include "ascii.hpp"

namespace {

// What each format is called, the extensions that name it, and what cellconv does with it.
struct Entry {
  // cppcheck-suppress unusedStructMember ; read through the iterators find_if returns
  Format format;
  std::string_view name;
  std::array<std::string_view, 5> extensions;
  bool read;     // the pictures drawn of a screen cannot be read back
  bool written;  // the other editors' formats are read into the cells; XBin holds what they hold
  bool columns;  // its files may not give their width, so --columns says it
};

constexpr std::array<Entry, 15> kFormats{{
    {Format::kValues, "values", {".csv", ""}, true, true, false},
    {Format::kListing, "listing", {".bas", ""}, true, true, false},
    {Format::kBin, "bin", {".bin", ""}, true, true, true},
    {Format::kXbin, "xbin", {".xb", ".xbin"}, true, true, false},
    {Format::kAnsi, "ansi", {".ans", ".utf8ans"}, true, true, true},
    {Format::kBsave, "bsave", {".bsv", ""}, true, true, true},
    {Format::kAdf, "adf", {".adf", ""}, true, false, false},
    {Format::kIdf, "idf", {".idf", ""}, true, false, false},
    {Format::kTnd, "tnd", {".tnd", ""}, true, false, true},
    {Format::kPcboard, "pcboard", {".pcb", ""}, true, false, true},
    {Format::kAvatar, "avatar", {".avt", ""}, true, false, true},
    {Format::kText, "text", {".asc", ".nfo", ".diz", ".txt"}, true, false, true},
    {Format::kPng, "png", {".png", ""}, false, true, false},
    {Format::kTerm, "term", {"", ""}, false, true, false},
    {Format::kPicture, "picture", {".png", ".jpg", ".jpeg", ".gif", ".bmp"}, true, false, false},
}};

const Entry& entryOf(Format format) {
  // The result of find_if is dereferenced without a check against end(), which holds only while
  // every Format has a row.
  return *std::find_if(kFormats.begin(), kFormats.end(),
                       [format](const Entry& known) { return known.format == format; });
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return toLower(x) == toLower(y);
         });
}

// The extension of a file's name, from its last dot; "" when it has none.
std::string_view extensionOf(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a directory: in "art.d/file" the dot is at 3 and
  // the slash at 5, so there is no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return {};
  }
  return path.substr(dot);
}

}  // namespace

namespace {

// The format of the first entry that `matches` and is used that way, else of the first that
// matches.
template <typename Matches>
std::optional<Format> findFormat(FormatUse use, Matches matches) {
  const Entry* any = nullptr;
  for (const Entry& entry : kFormats) {
    if (matches(entry)) {
      if (use == FormatUse::kRead ? entry.read : entry.written) {
        return entry.format;
      }
      any = any != nullptr ? any : &entry;
    }
  }
  return any != nullptr ? std::optional(any->format) : std::nullopt;
}

}  // namespace

std::optional<Format> formatNamed(std::string_view name, FormatUse use) {
  return findFormat(use, [name](const Entry& known) {
    return known.name == name ||
           std::any_of(known.extensions.begin(), known.extensions.end(),
                       [name](std::string_view extension) {
                         return !extension.empty() && extension.substr(1) == name;
                       });
  });
}

bool hasExtension(std::string_view path, std::string_view extension) {
  return sameIgnoringCase(extensionOf(path), extension);
}

std::optional<Format> formatOfPath(std::string_view path, FormatUse use) {
  const std::string_view extension = extensionOf(path);
  if (extension.empty()) {
    return std::nullopt;
  }
  return findFormat(use, [extension](const Entry& known) {
    return std::any_of(known.extensions.begin(), known.extensions.end(),
                       [extension](std::string_view candidate) {
                         return !candidate.empty() && sameIgnoringCase(extension, candidate);
                       });
  });
}

std::string_view nameOf(Format format) { return entryOf(format).name; }

bool takesColumns(Format format) { return entryOf(format).columns; }

bool canRead(Format format) { return entryOf(format).read; }

bool canWrite(Format format) { return entryOf(format).written; }

std::string formatNames(FormatUse use) {
  std::string names;
  for (const Entry& entry : kFormats) {
    if (use == FormatUse::kRead ? entry.read : entry.written) {
      // The separator goes before each name but the first, so skipped rows leave no stray comma.
      names += names.empty() ? "" : ", ";
      names += entry.name;
    }
  }
  return names;
}
