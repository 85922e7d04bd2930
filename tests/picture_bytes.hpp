// Pictures for the tests, made here: an uncompressed 24-bit BMP file of given pixels, which
// every picture reader takes, with a bitmap header of any version; a PNG whole for the header
// reader, with nothing for a decoder to draw; and VGA's colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/screen/vga_palette.hpp"

struct Pixel {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

inline Pixel vga(int colour) {
  const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(colour)];
  return {static_cast<std::uint8_t>(rgb.red), static_cast<std::uint8_t>(rgb.green),
          static_cast<std::uint8_t>(rgb.blue)};
}

inline void putLittle(std::string& into, std::uint32_t value, int bytes) {
  for (int at = 0; at < bytes; ++at) {
    into += static_cast<char>(value >> (8 * at) & 0xFFU);
  }
}

// `value` in `bytes` bytes, most significant first.
inline std::string big(std::uint32_t value, int bytes) {
  std::string text;
  for (int at = bytes; at-- > 0;) {
    text += static_cast<char>(value >> (8 * at) & 0xFFU);
  }
  return text;
}

// `file` with `bytes` bytes at `at` replaced by `value`, least significant first.
inline std::string withLittle(std::string file, std::size_t at, std::uint32_t value, int bytes) {
  std::string field;
  putLittle(field, value, bytes);
  return file.replace(at, field.size(), field);
}

// A PNG chunk: its length, type and data, and a CRC of 0, which only a decoder checks.
inline std::string chunk(const std::string& type, const std::string& data) {
  using namespace std::string_literals;
  return big(static_cast<std::uint32_t>(data.size()), 4) + type + data + "\0\0\0\0"s;
}

// A PNG of 8-bit RGB: the signature, its header, a chunk of data and (where `ended`) the end.
inline std::string png(std::uint32_t width, std::uint32_t height, bool ended = true) {
  using namespace std::string_literals;
  return "\x89PNG\r\n\x1A\n"s + chunk("IHDR", big(width, 4) + big(height, 4) + "\x08\x02\0\0\0"s) +
         chunk("IDAT", "x") + (ended ? chunk("IEND", "") : "");
}

// A BMP file: "BM", its size, 0, the pixels' offset (14 bytes past the file's start and the
// bitmap header), the bitmap header, then the rows bottom up, blue, green, red, each padded to
// 4 bytes. The header is of `headerSize` bytes: OS/2's first version's 12 (width, height,
// 1 plane and 24 bits, 16 bits each), or as many of the 40 of Windows's first version (width,
// height, 1 plane, 24 bits, no compression, 32 bits each but the planes and bits) and zeros
// after them.
inline std::string bmpOf(std::uint32_t width, std::uint32_t height,
                         const std::vector<Pixel>& pixels, std::uint32_t headerSize = 40) {
  const std::uint32_t rowBytes = (3 * width + 3) / 4 * 4;
  const std::uint32_t pixelsAt = 14 + headerSize;
  std::string file = "BM";
  putLittle(file, pixelsAt + rowBytes * height, 4);
  putLittle(file, 0, 4);
  putLittle(file, pixelsAt, 4);
  putLittle(file, headerSize, 4);
  if (headerSize == 12) {
    putLittle(file, width, 2);
    putLittle(file, height, 2);
    putLittle(file, 1, 2);
    putLittle(file, 24, 2);
  } else {
    putLittle(file, width, 4);
    putLittle(file, height, 4);
    putLittle(file, 1, 2);
    putLittle(file, 24, 2);
    putLittle(file, 0, 4);
    putLittle(file, rowBytes * height, 4);
    putLittle(file, 2835, 4);
    putLittle(file, 2835, 4);
    putLittle(file, 0, 4);
    putLittle(file, 0, 4);
    file.resize(pixelsAt, '\0');
  }
  for (std::uint32_t y = height; y-- > 0;) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Pixel& pixel = pixels[std::size_t{y} * width + x];
      file += static_cast<char>(pixel.blue);
      file += static_cast<char>(pixel.green);
      file += static_cast<char>(pixel.red);
    }
    file.append(rowBytes - 3 * width, '\0');
  }
  return file;
}
