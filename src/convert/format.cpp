#include "convert/format.hpp"

#include <algorithm>
#include <array>

#include "ascii.hpp"

namespace {

struct Entry {
  // cppcheck-suppress unusedStructMember ; read through the iterators find_if returns
  Format format;
  std::string_view name;
  std::array<std::string_view, 2> extensions;
};

constexpr std::array<Entry, 11> kFormats{{
    {Format::kValues, "values", {".csv", ""}},
    {Format::kListing, "listing", {".bas", ""}},
    {Format::kBin, "bin", {".bin", ""}},
    {Format::kXbin, "xbin", {".xb", ".xbin"}},
    {Format::kAnsi, "ansi", {".ans", ""}},
    {Format::kBsave, "bsave", {".bsv", ""}},
    {Format::kTnd, "tnd", {".tnd", ""}},
    {Format::kAdf, "adf", {".adf", ""}},
    {Format::kIdf, "idf", {".idf", ""}},
    {Format::kPng, "png", {".png", ""}},
    {Format::kTerm, "term", {"", ""}},
}};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return toLower(x) == toLower(y);
         });
}

}  // namespace

std::optional<Format> formatNamed(std::string_view name) {
  const auto* entry = std::find_if(kFormats.begin(), kFormats.end(),
                                   [name](const Entry& known) { return known.name == name; });
  return entry != kFormats.end() ? std::optional(entry->format) : std::nullopt;
}

std::optional<Format> formatOfPath(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  const std::string_view extension = path.substr(dot);
  const auto* entry = std::find_if(kFormats.begin(), kFormats.end(), [extension](const Entry& known) {
    return std::any_of(known.extensions.begin(), known.extensions.end(),
                       [extension](std::string_view candidate) {
                         return !candidate.empty() && sameIgnoringCase(extension, candidate);
                       });
  });
  return entry != kFormats.end() ? std::optional(entry->format) : std::nullopt;
}

std::string_view nameOf(Format format) {
  return kFormats[static_cast<std::size_t>(format)].name;
}

bool takesColumns(Format format) {
  return format == Format::kBin || format == Format::kBsave || format == Format::kAnsi ||
         format == Format::kTnd;
}

bool canRead(Format format) { return format != Format::kPng && format != Format::kTerm; }

bool canWrite(Format format) {
  return format != Format::kTnd && format != Format::kAdf && format != Format::kIdf;
}

std::string_view formatNames() {
  return "values, listing, bin, xbin, ansi, bsave, tnd, adf, idf, png, term";
}
