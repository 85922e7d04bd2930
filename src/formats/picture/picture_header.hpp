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

// How a file of each kind starts: PNG's signature; JPEG's start of image and the 0xFF of the
// marker that follows it; GIF's name and version, 87a or 89a; BMP's "BM".
inline constexpr std::string_view kPngStart = "\x89PNG\r\n\x1A\n";
inline constexpr std::string_view kJpegStart = "\xFF\xD8\xFF";
inline constexpr std::string_view kGif87aStart = "GIF87a";
inline constexpr std::string_view kGif89aStart = "GIF89a";
inline constexpr std::string_view kBmpStart = "BM";

// The kind that the file's first bytes show, if they are a picture's. A BMP is known by its
// two letters alone: what follows them is readPictureHeader's to judge.
bool looksLikePicture(std::string_view bytes, PictureKind* kind);

// Whether `size`, the number a BMP file's bitmap header starts with, is the size of a version
// of that header: OS/2 1.x's 12 bytes (16-bit sizes); OS/2 2.x's 64, or 16 when it stops after
// the bits a pixel; Windows 3.x's 40; 52 and 56, the 40 and the colour masks after them (red,
// green and blue; and alpha); Windows 4's 108 and Windows 5's 124.
bool isBmpHeader(std::uint32_t size);

// Whether a bitmap header of `size` bytes is of a version that libgd reads, and so cellconv:
// 12, 40, 64, 108 and 124 bytes, not OS/2 2.x's short one (16) nor the 52 and 56.
bool isReadableBmpHeader(std::uint32_t size);

// Reads the header of the whole file `bytes`. Returns true, or false with `error` saying what
// is wrong: no picture of these kinds, a BMP header of a version or a compression not read,
// cut short, no frame, a size of 0, or more than kMostPicturePixels.
bool readPictureHeader(std::string_view bytes, PictureHeader* header, std::string* error);
