#include "formats/picture/picture_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture_bytes.hpp"

namespace {

using std::string_literals::operator""s;

// A JPEG of 8 x 8 pixels, one component: start of image, a baseline frame header of samples of
// `precision` bits, a scan of two bytes, the end of image; no tables to decode them with.
std::string jpegOf(char precision) {
  return "\xFF\xD8"s + "\xFF\xC0"s + big(11, 2) + precision + big(8, 2) + big(8, 2) +
         "\x01\x01\x11\x00"s + "\xFF\xDA"s + big(8, 2) + "\x01\x01\x00\x00\x3F\x00"s + "\x12\x34"s +
         "\xFF\xD9"s;
}

TEST(PictureFormatTest, DecodesABmpOfEachHeaderVersionRead) {
  // OS/2's first and second versions, Windows's first, fourth and fifth: libgd reads each, the
  // pixels as they are, rows bottom up.
  const std::vector<Pixel> pixels{vga(1), vga(2), vga(3), vga(12), vga(13), vga(14)};
  for (const std::uint32_t headerSize : {12U, 40U, 64U, 108U, 124U}) {
    DecodedPicture picture;
    std::string error;
    ASSERT_TRUE(decodePicture(bmpOf(3, 2, pixels, headerSize), &picture, &error))
        << headerSize << ": " << error;
    EXPECT_EQ(picture.width(), 3U) << headerSize;
    EXPECT_EQ(picture.height(), 2U) << headerSize;
    std::vector<Pixel> decoded;
    for (std::uint32_t y = 0; y < 2; ++y) {
      std::array<std::uint8_t, 9> rgb{};
      picture.row(y, rgb.data());
      for (std::size_t at = 0; at < rgb.size(); at += 3) {
        decoded.push_back({rgb[at], rgb[at + 1], rgb[at + 2]});
      }
    }
    EXPECT_TRUE(decoded == pixels) << headerSize;
  }
}

TEST(PictureFormatTest, SaysInOneLineWhatLibgdFoundWrong) {
  // What libpng and libjpeg say is wrong, without the words libgd wraps it in; where libgd
  // says nothing (a BMP compressed in a way no BMP is, 7), what may be wrong. Each picture's
  // own: a message is never left over for the next.
  const std::string bmp = bmpOf(2, 2, std::vector<Pixel>(4, vga(5)));
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"PNG whose CRCs are 0", png(8, 8),
       "libgd could not decode the PNG picture: IHDR: CRC error"},
      {"JPEG of 12-bit samples", jpegOf(12),
       "libgd could not decode the JPEG picture: Unsupported JPEG data precision 12"},
      {"BMP of an unknown compression", withLittle(bmp, 30, 7, 4),
       "libgd could not decode the BMP picture (damaged, or too large for the memory at hand)"},
      {"JPEG without its tables", jpegOf(8),
       "libgd could not decode the JPEG picture: Quantization table 0x00 was not defined"},
  };
  for (const auto& c : cases) {
    DecodedPicture picture;
    std::string error;
    EXPECT_FALSE(decodePicture(c.bytes, &picture, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
