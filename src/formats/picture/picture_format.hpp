// Pictures (PNG, JPEG, GIF, BMP) as pixels: decoded by libgd, which the build opens at run
// time; a GIF's first frame. Transparent parts are laid over black, the screen's background.
// The header is read and checked first (picture_header.hpp), so that a picture too large is
// refused before anything is decoded. Where the build has no libgd (Windows), pictures cannot
// be read.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/picture/picture_header.hpp"

class DecodedPicture {
 public:
  DecodedPicture();
  DecodedPicture(const DecodedPicture&) = delete;
  DecodedPicture& operator=(const DecodedPicture&) = delete;
  DecodedPicture(DecodedPicture&&) noexcept;
  DecodedPicture& operator=(DecodedPicture&&) noexcept;
  ~DecodedPicture();

  [[nodiscard]] const PictureHeader& header() const { return header_; }
  [[nodiscard]] std::uint32_t width() const { return header_.width; }
  [[nodiscard]] std::uint32_t height() const { return header_.height; }
  // Some pixel was not wholly opaque.
  [[nodiscard]] bool transparent() const { return transparent_; }

  // Row `y`'s pixels into `rgb`, red, green and blue a byte each, 3 x width() bytes, laid over
  // black where they are transparent.
  void row(std::uint32_t y, std::uint8_t* rgb) const;

 private:
  friend bool decodePicture(std::string_view bytes, DecodedPicture* picture, std::string* error);
  struct Image;
  std::unique_ptr<Image> image_;
  PictureHeader header_;
  bool transparent_ = false;
};

// The most bytes a picture's file may hold: libgd takes their count as an int.
inline constexpr std::uint64_t kMostPictureFileBytes = INT_MAX;

// What decodePicture() says of a file of more than kMostPictureFileBytes, its kind as the
// file's first bytes (`head`) show it: "the PNG picture's file holds 2 GiB or more, more than
// libgd reads". An input is refused so before it is read into memory.
std::string pictureFileTooLarge(std::string_view head);

// Decodes the whole file `bytes` into `picture`. Returns true, or false with `error` saying
// what is wrong with it, in one line.
bool decodePicture(std::string_view bytes, DecodedPicture* picture, std::string* error);
