#include "formats/picture/picture_header.hpp"

#include <algorithm>
#include <array>

#include "file_bytes.hpp"
#include "io/fixed_text.hpp"

namespace {

std::uint32_t byteAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  return readBigEndian(bytes.data() + at, size);
}

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  return readLittleEndian(bytes.data() + at, size);
}

std::string cutShort(PictureKind kind) {
  return "the " + std::string(pictureKindName(kind)) + " picture is cut short";
}

// PNG: the signature, then chunks (a 4-byte length, a type, the data, a CRC), IHDR first with
// the width and height, IEND last.
bool readPng(std::string_view bytes, PictureHeader* header, std::string* error) {
  std::size_t at = kPngStart.size();
  bool sized = false;
  while (true) {
    if (bytes.size() - at < 12) {
      *error = cutShort(PictureKind::kPng);
      return false;
    }
    const std::uint64_t length = bigEndian(bytes, at, 4);
    const std::string_view type = bytes.substr(at + 4, 4);
    if (length > bytes.size() - at - 12) {
      *error = cutShort(PictureKind::kPng);
      return false;
    }
    if (!sized) {
      if (type != "IHDR" || length < 8) {
        *error = "the PNG picture has no header (IHDR) where it starts";
        return false;
      }
      header->width = bigEndian(bytes, at + 8, 4);
      header->height = bigEndian(bytes, at + 12, 4);
      sized = true;
    }
    at += 12 + length;
    if (type == "IEND") {
      return true;
    }
  }
}

// JPEG: segments, each a marker (0xFF and a code) and, but for the markers that stand alone, a
// 2-byte length; a start of frame (SOF0-SOF15 but DHT, JPG and DAC) gives the height and the
// width; after each start of scan come the coded data, up to the next marker that is no
// restart and no stuffed 0xFF; the end of image (EOI) closes the file.
bool readJpeg(std::string_view bytes, PictureHeader* header, std::string* error) {
  std::size_t at = 2;
  bool sized = false;
  while (true) {
    // Fill bytes (0xFF) may stand before a marker.
    while (at < bytes.size() && byteAt(bytes, at) == 0xFF && at + 1 < bytes.size() &&
           byteAt(bytes, at + 1) == 0xFF) {
      ++at;
    }
    if (bytes.size() - at < 2) {
      *error = cutShort(PictureKind::kJpeg);
      return false;
    }
    if (byteAt(bytes, at) != 0xFF) {
      *error = "the JPEG picture is damaged: a segment does not start with a marker";
      return false;
    }
    const std::uint32_t marker = byteAt(bytes, at + 1);
    at += 2;
    if (marker == 0xD9) {
      if (!sized) {
        *error = "the JPEG picture has no frame";
        return false;
      }
      return true;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      continue;
    }
    if (bytes.size() - at < 2) {
      *error = cutShort(PictureKind::kJpeg);
      return false;
    }
    const std::size_t length = bigEndian(bytes, at, 2);
    if (length < 2 || length > bytes.size() - at) {
      *error = cutShort(PictureKind::kJpeg);
      return false;
    }
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && !sized) {
      if (length < 7) {
        *error = "the JPEG picture's frame header is too short";
        return false;
      }
      header->height = bigEndian(bytes, at + 3, 2);
      header->width = bigEndian(bytes, at + 5, 2);
      sized = true;
    }
    at += length;
    if (marker == 0xDA) {
      // The coded data of the scan.
      while (true) {
        const std::size_t mark = bytes.find('\xFF', at);
        if (mark == std::string_view::npos || mark + 1 >= bytes.size()) {
          *error = cutShort(PictureKind::kJpeg);
          return false;
        }
        const std::uint32_t next = byteAt(bytes, mark + 1);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
          at = mark + 2;
        } else if (next == 0xFF) {
          at = mark + 1;
        } else {
          at = mark;
          break;
        }
      }
    }
  }
}

// GIF: the logical screen (its width and height), its colour table, then blocks until the
// trailer (0x3B): extensions (0x21) and frames (0x2C, each with its own size and colour table),
// whose data come in sub-blocks that a block of length 0 ends. A file that ends between blocks
// without its trailer is taken as it is, as decoders do.
bool readGif(std::string_view bytes, PictureHeader* header, std::string* error) {
  constexpr std::size_t kScreenEnd = 13;
  if (bytes.size() < kScreenEnd) {
    *error = cutShort(PictureKind::kGif);
    return false;
  }
  header->width = littleEndian(bytes, 6, 2);
  header->height = littleEndian(bytes, 8, 2);
  header->frames = 0;
  const std::uint32_t flags = byteAt(bytes, 10);
  std::uint64_t at = kScreenEnd + ((flags & 0x80U) != 0 ? 3U << ((flags & 7U) + 1) : 0);
  // Past the sub-blocks from `at` to the one of length 0; false when the file ends first.
  const auto skipSubBlocks = [&bytes, &at] {
    while (at < bytes.size()) {
      const std::uint32_t length = byteAt(bytes, at);
      at += 1 + length;
      if (length == 0) {
        return true;
      }
    }
    return false;
  };
  while (at < bytes.size()) {
    const std::uint32_t block = byteAt(bytes, at);
    if (block == 0x3B) {
      break;
    }
    if (block == 0x21) {
      at += 2;
      if (!skipSubBlocks()) {
        *error = cutShort(PictureKind::kGif);
        return false;
      }
    } else if (block == 0x2C) {
      constexpr std::size_t kDescriptorSize = 10;
      if (bytes.size() - at < kDescriptorSize + 1) {
        *error = cutShort(PictureKind::kGif);
        return false;
      }
      const std::uint32_t width = littleEndian(bytes, at + 5, 2);
      const std::uint32_t height = littleEndian(bytes, at + 7, 2);
      if (std::uint64_t{width} * height > kMostPicturePixels) {
        FixedText<160> problem;
        problem.appendf(
            "a frame of the GIF picture is %u x %u pixels, more than the %llu "
            "pixels a picture may have",
            width, height, static_cast<unsigned long long>(kMostPicturePixels));
        *error = problem.view();
        return false;
      }
      const std::uint32_t frameFlags = byteAt(bytes, at + 9);
      at += kDescriptorSize + ((frameFlags & 0x80U) != 0 ? 3U << ((frameFlags & 7U) + 1) : 0);
      at += 1;  // the LZW code size
      if (at > bytes.size() || !skipSubBlocks()) {
        *error = cutShort(PictureKind::kGif);
        return false;
      }
      ++header->frames;
    } else {
      *error = "the GIF picture is damaged: a block of an unknown kind";
      return false;
    }
  }
  if (header->frames == 0) {
    *error = "the GIF picture has no frame";
    return false;
  }
  return true;
}

// BMP: "BM", the file's size, the offset of the pixels, then the bitmap header: 12 bytes with
// 16-bit sizes (OS/2 1.x's), or a longer one of a version read, whose first 40 bytes hold the
// same fields at the same places, 32 bits each but the planes and the bits a pixel, the
// height negative for rows top down. But the compression's codes 3 and 4 differ: bit fields
// and JPEG in Windows's headers, Huffman 1D and RLE24 in OS/2 2.x's of 64 bytes, compressions
// that libgd does not read. Uncompressed pixels (or bit fields) take rows of whole 4-byte
// words.
bool readBmp(std::string_view bytes, PictureHeader* header, std::string* error) {
  constexpr std::size_t kFileHeaderSize = 14;
  if (bytes.size() < kFileHeaderSize + 16) {
    *error = cutShort(PictureKind::kBmp);
    return false;
  }
  const std::uint64_t pixelsAt = littleEndian(bytes, 10, 4);
  const std::uint32_t headerSize = littleEndian(bytes, kFileHeaderSize, 4);
  std::uint32_t bits = 0;
  std::uint32_t compression = 0;
  if (!isReadableBmpHeader(headerSize)) {
    *error = "the BMP picture has a bitmap header of " + std::to_string(headerSize) +
             " bytes, of no version cellconv reads";
    return false;
  }
  constexpr std::uint32_t kOs2FirstSize = 12;
  constexpr std::uint32_t kOs2SecondSize = 64;
  if (headerSize == kOs2FirstSize) {
    header->width = littleEndian(bytes, kFileHeaderSize + 4, 2);
    header->height = littleEndian(bytes, kFileHeaderSize + 6, 2);
    bits = littleEndian(bytes, kFileHeaderSize + 10, 2);
  } else {
    if (bytes.size() < kFileHeaderSize + 40) {
      *error = cutShort(PictureKind::kBmp);
      return false;
    }
    const auto width = static_cast<std::int32_t>(littleEndian(bytes, kFileHeaderSize + 4, 4));
    const auto height = static_cast<std::int32_t>(littleEndian(bytes, kFileHeaderSize + 8, 4));
    if (width < 0) {
      *error = "the BMP picture's header gives it a negative width";
      return false;
    }
    header->width = static_cast<std::uint32_t>(width);
    header->height =
        height < 0 ? 0U - static_cast<std::uint32_t>(height) : static_cast<std::uint32_t>(height);
    bits = littleEndian(bytes, kFileHeaderSize + 14, 2);
    compression = littleEndian(bytes, kFileHeaderSize + 16, 4);
  }
  constexpr std::uint32_t kRgb = 0;
  constexpr std::uint32_t kBitFields = 3;  // in OS/2 2.x's header, Huffman 1D
  constexpr std::uint32_t kJpeg = 4;       // in OS/2 2.x's header, RLE24
  const bool os2 = headerSize == kOs2SecondSize;
  if (os2 && (compression == kBitFields || compression == kJpeg)) {
    *error = std::string("the BMP picture is compressed with OS/2's ") +
             (compression == kBitFields ? "Huffman 1D" : "RLE24") +
             ", which cellconv does not read";
    return false;
  }
  if ((compression == kRgb || compression == kBitFields) && bits != 0 &&
      std::uint64_t{header->width} * header->height <= kMostPicturePixels) {
    const std::uint64_t rowBytes = (std::uint64_t{header->width} * bits + 31) / 32 * 4;
    if (pixelsAt > bytes.size() || rowBytes * header->height > bytes.size() - pixelsAt) {
      *error = cutShort(PictureKind::kBmp);
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view pictureKindName(PictureKind kind) {
  switch (kind) {
    case PictureKind::kPng:
      return "PNG";
    case PictureKind::kJpeg:
      return "JPEG";
    case PictureKind::kGif:
      return "GIF";
    case PictureKind::kBmp:
      return "BMP";
  }
  return "PNG";
}

bool looksLikePicture(std::string_view bytes, PictureKind* kind) {
  struct Start {
    std::string_view bytes;
    PictureKind kind;
  };
  constexpr std::array<Start, 5> kStarts{{
      {kPngStart, PictureKind::kPng},
      {kJpegStart, PictureKind::kJpeg},
      {kGif87aStart, PictureKind::kGif},
      {kGif89aStart, PictureKind::kGif},
      {kBmpStart, PictureKind::kBmp},
  }};
  for (const Start& start : kStarts) {
    if (bytes.starts_with(start.bytes)) {
      *kind = start.kind;
      return true;
    }
  }
  return false;
}

bool isBmpHeader(std::uint32_t size) {
  constexpr std::array<std::uint32_t, 8> kSizes{12, 16, 40, 52, 56, 64, 108, 124};
  return std::ranges::find(kSizes, size) != kSizes.end();
}

bool isReadableBmpHeader(std::uint32_t size) {
  constexpr std::array<std::uint32_t, 5> kSizes{12, 40, 64, 108, 124};
  return std::ranges::find(kSizes, size) != kSizes.end();
}

bool readPictureHeader(std::string_view bytes, PictureHeader* header, std::string* error) {
  if (!looksLikePicture(bytes, &header->kind)) {
    *error = "the file holds no PNG, JPEG, GIF or BMP picture";
    return false;
  }
  bool read = false;
  switch (header->kind) {
    case PictureKind::kPng:
      read = readPng(bytes, header, error);
      break;
    case PictureKind::kJpeg:
      read = readJpeg(bytes, header, error);
      break;
    case PictureKind::kGif:
      read = readGif(bytes, header, error);
      break;
    case PictureKind::kBmp:
      read = readBmp(bytes, header, error);
      break;
  }
  if (!read) {
    return false;
  }
  const std::string kind(pictureKindName(header->kind));
  if (header->width == 0 || header->height == 0) {
    *error = "the " + kind + " picture's header gives it no pixels (" +
             std::to_string(header->width) + " x " + std::to_string(header->height) + ")";
    return false;
  }
  if (std::uint64_t{header->width} * header->height > kMostPicturePixels) {
    FixedText<160> problem;
    problem.appendf(
        "the %s picture is %u x %u pixels, more than the %llu pixels a picture may "
        "have",
        kind.c_str(), header->width, header->height,
        static_cast<unsigned long long>(kMostPicturePixels));
    *error = problem.view();
    return false;
  }
  return true;
}
