#include "convert/format.hpp"

#include <algorithm>
#include <array>

namespace {

struct Entry {
  Format format;
  std::string_view name;
  std::array<std::string_view, 2> extensions;
};

constexpr std::array<Entry, 8> kFormats{{
    {Format::kValues, "values", {".csv", ""}},
    {Format::kListing, "listing", {".bas", ""}},
    {Format::kBin, "bin", {".bin", ""}},
    {Format::kXbin, "xbin", {".xb", ".xbin"}},
    {Format::kAnsi, "ansi", {".ans", ""}},
    {Format::kBsave, "bsave", {".bsv", ""}},
    {Format::kPng, "png", {".png", ""}},
    {Format::kTerm, "term", {"", ""}},
}};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::optional<Format> formatNamed(std::string_view name) {
  for (const Entry& entry : kFormats) {
    if (entry.name == name) {
      return entry.format;
    }
  }
  return std::nullopt;
}

std::optional<Format> formatOfPath(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  const std::string_view extension = path.substr(dot);
  for (const Entry& entry : kFormats) {
    for (const std::string_view known : entry.extensions) {
      if (!known.empty() && sameIgnoringCase(extension, known)) {
        return entry.format;
      }
    }
  }
  return std::nullopt;
}

std::string_view nameOf(Format format) {
  return kFormats[static_cast<std::size_t>(format)].name;
}

bool canRead(Format format) { return format != Format::kPng && format != Format::kTerm; }

std::string_view formatNames() { return "values, listing, bin, xbin, ansi, bsave, png, term"; }
