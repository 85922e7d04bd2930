#include "formats/picture/picture_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture_bytes.hpp"

namespace {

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

}  // namespace
