// What a picture file's own header says of it, read before any of its pixels are decoded: its
// kind (PNG, JPEG, GIF or BMP), its size in pixels and, for a GIF, how many frames it holds.
// The walk over the file's blocks also tells a file cut short, which some decoders fill in
// silently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The most pixels a picture may have to be read: libgd holds four bytes a pixel.
inline constexpr std::uint64_t kMostPicturePixels = 100'000'000;

enum class PictureKind { kPng, kJpeg, kGif, kBmp };

struct PictureHeader {
  PictureKind kind = PictureKind::kPng;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The frames of a GIF (1 for the other kinds).
  std::uint32_t frames = 1;
};

// "PNG", "JPEG", "GIF", "BMP".
std::string_view pictureKindName(PictureKind kind);

// The kind that the file's first bytes show, if they are a picture's.
bool looksLikePicture(std::string_view bytes, PictureKind* kind);

// Reads the header of the whole file `bytes`. Returns true, or false with `error` saying what
// is wrong: no picture of these kinds, cut short, no frame, a size of 0, or more than
// kMostPicturePixels.
bool readPictureHeader(std::string_view bytes, PictureHeader* header, std::string* error);
