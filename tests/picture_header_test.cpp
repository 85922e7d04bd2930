/*
 * Checks that `readPictureHeader` tells a picture's kind, size and frame count from its bytes, and
 * that it refuses a bad one with an exact message. The small builders assemble JPEG and GIF files
 * field by field, and the PNG and BMP ones come from the shared test helpers. Two tables drive the
 * tests: one of pictures that must be read, one of pictures that must fail, most of them a good
 * file cut, patched or given an impossible size. Cut points and patch offsets count bytes of the
 * builders' layouts, so a change to a builder can move a cut into another field.
 */
#include "formats/picture/picture_header.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "picture_bytes.hpp"

namespace {

using std::string_literals::operator""s;

// The value as a string of its own, so that GIF fields can be joined with `+`; JPEG fields use
// `big` instead, as that format stores the high byte first.
std::string little(std::uint32_t value, int bytes) {
  std::string text;
  putLittle(text, value, bytes);
  return text;
}

// A JPEG: start of image, an APP0 segment, a baseline frame header, a scan of coded data with
// a stuffed 0xFF and a restart marker, and the end of image.
std::string jpeg(std::uint32_t width, std::uint32_t height, bool ended = true) {
  // The `s` suffix keeps the zero bytes, at which a plain literal would end. Each segment length
  // counts its own two bytes: the frame header's 11 is 2 + 1 for the precision + 4 for the sizes +
  // 4 for the one component. Height comes before width. The first two segments put the frame
  // header's precision at byte 12, which is where the case cut to 12 bytes stops.
  return "\xFF\xD8"s + "\xFF\xE0"s + big(4, 2) + "JF" + "\xFF\xC0"s + big(11, 2) + "\x08"s +
         big(height, 2) + big(width, 2) + "\x01\x01\x11\x00"s + "\xFF\xDA"s + big(4, 2) + "\0\0"s +
         "\x12\xFF\x00\x34\xFF\xD0\x56"s + (ended ? "\xFF\xD9"s : "");
}

// A GIF frame at 0,0: its descriptor, no colour table of its own, the LZW code size, one
// sub-block and the end of its data.
std::string gifFrame(std::uint32_t width, std::uint32_t height) {
  // The descriptor takes 10 bytes and the data 5: the code size, a sub-block length of 2, its two
  // bytes and the zero that ends the chain.
  return "\x2C"s + little(0, 2) + little(0, 2) + little(width, 2) + little(height, 2) + "\0"s +
         "\x02\x02\x4C\x01\0"s;
}

// A GIF: the logical screen, a global colour table of 2 colours, a graphic control extension,
// the frames, the trailer.
std::string gif(std::uint32_t width, std::uint32_t height, int frames, bool trailer = true) {
  // Flags of 0x80 announce a global table of 2 colours, hence the 6 bytes after them. Screen,
  // table and extension take 13 + 6 + 8 = 27 bytes, so a file cut to 40 keeps 13 of its first
  // frame's 15 bytes and ends inside the sub-block.
  std::string file = "GIF89a"s + little(width, 2) + little(height, 2) + "\x80\0\0"s +
                     "\0\0\0\xFF\xFF\xFF"s + "\x21\xF9\x04\0\0\0\0\0"s;
  for (int frame = 0; frame < frames; ++frame) {
    file += gifFrame(width, height);
  }
  return file + (trailer ? "\x3B" : "");
}

// A GIF frame with a local colour table of 4 colours after its descriptor.
std::string gifFrameWithColours(std::uint32_t width, std::uint32_t height) {
  // In flags of 0x81 the top bit announces a local table and the low three bits, 1, give it 2^(1 +
  // 1) = 4 colours, so 12 bytes must be skipped before the code size.
  return "\x2C"s + little(0, 2) + little(0, 2) + little(width, 2) + little(height, 2) + "\x81"s +
         std::string(12, '\x40') + "\x02\x02\x4C\x01\0"s;
}

// An OS/2 BMP of 2 x 2 pixels: the 12-byte header with 16-bit sizes.
std::string os2Bmp() { return bmpOf(2, 2, std::vector<Pixel>(4, vga(3)), 12); }

TEST(PictureHeaderTest, ReadsTheSizeAndFramesOfEachKind) {
  // Cases here also fix what is tolerated. A GIF may lack its trailer if its last frame is whole,
  // and its size is that of the screen, 8 x 8, even when a frame is 10,000 x 10,000. A Huffman
  // table segment, 0xC4, must not pass for a frame header though its marker is near 0xC0;
  // `substr(2)` drops the second start of image. A BMP height of 0xFFFFFFFE is -2, rows top down,
  // and reads as 2.
  const struct {
    const char* name;
    std::string bytes;
    PictureKind kind;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t frames;
  } cases[] = {
      {"PNG", png(640, 480), PictureKind::kPng, 640, 480, 1},
      {"JPEG", jpeg(1024, 768), PictureKind::kJpeg, 1024, 768, 1},
      {"GIF, one frame", gif(320, 200, 1), PictureKind::kGif, 320, 200, 1},
      {"GIF, three frames", gif(16, 16, 3), PictureKind::kGif, 16, 16, 3},
      {"GIF without its trailer", gif(16, 16, 2, false), PictureKind::kGif, 16, 16, 2},
      {"BMP", bmpOf(3, 2, std::vector<Pixel>(6, vga(1))), PictureKind::kBmp, 3, 2, 1},
      {"10,000 x 10,000 pixels, the most", png(10000, 10000), PictureKind::kPng, 10000, 10000, 1},
      {"GIF frames with colour tables of their own",
       gif(8, 4, 0, false) + gifFrameWithColours(8, 4) + gifFrameWithColours(8, 4) + "\x3B",
       PictureKind::kGif, 8, 4, 2},
      {"GIF frame of 10,000 x 10,000 pixels",
       "GIF89a"s + little(8, 2) + little(8, 2) + "\0\0\0"s + gifFrame(10000, 10000) + "\x3B",
       PictureKind::kGif, 8, 8, 1},
      {"JPEG with its Huffman tables before its frame",
       "\xFF\xD8"s + "\xFF\xC4"s + big(6, 2) + "\x00\x01\x02\x03"s + jpeg(24, 16).substr(2),
       PictureKind::kJpeg, 24, 16, 1},
      {"BMP top down", withLittle(bmpOf(3, 2, std::vector<Pixel>(6, vga(1))), 22, 0xFFFFFFFE, 4),
       PictureKind::kBmp, 3, 2, 1},
      {"BMP of the OS/2 kind", os2Bmp(), PictureKind::kBmp, 2, 2, 1},
      {"GIF of the first version, 87a, which has no extensions",
       "GIF87a"s + little(5, 2) + little(3, 2) + "\x80\0\0"s + "\0\0\0\xFF\xFF\xFF"s +
           gifFrame(5, 3) + "\x3B",
       PictureKind::kGif, 5, 3, 1},
  };
  for (const auto& c : cases) {
    PictureHeader header;
    std::string error;
    // A failed read ends the whole test here, since the header's fields would mean nothing to the
    // checks below.
    ASSERT_TRUE(readPictureHeader(c.bytes, &header, &error)) << c.name << ": " << error;
    EXPECT_EQ(header.kind, c.kind) << c.name;
    EXPECT_EQ(header.width, c.width) << c.name;
    EXPECT_EQ(header.height, c.height) << c.name;
    EXPECT_EQ(header.frames, c.frames) << c.name;
  }
}

TEST(PictureHeaderTest, SaysWhatIsWrongWithABadPicture) {
  // The base for the patched BMPs. The offsets patched are 10 for where the pixels start, 14 for
  // the bitmap header's size, 18 for the width and 30 for the compression.
  const std::string bmp = bmpOf(4, 4, std::vector<Pixel>(16, vga(2)));
  // OS/2 2.x's header, its compression at 30: pixels coded shorter than the raw rows would be.
  const std::string os2Second = bmpOf(4, 4, std::vector<Pixel>(16, vga(2)), 64).substr(0, 90);
  // Compression 3 depends on the header's version: bit fields in Windows's, Huffman 1D in OS/2
  // 2.x's, so the same patch expects two different messages. The OS/2 file keeps only 12 bytes
  // after its 14 + 64 of headers, so its compression must be judged before its length. The pixel
  // bound needs a 64-bit product: 65536 x 4294967295 is 281,474,976,645,120.
  const struct {
    const char* name;
    std::string bytes;
    // The whole message, compared exactly: rewording one in the reader means changing it here too.
    const char* error;
  } cases[] = {
      {"text", "hello, world\n", "the file holds no PNG, JPEG, GIF or BMP picture"},
      {"PNG without its end", png(8, 8, false), "the PNG picture is cut short"},
      {"PNG cut in a chunk", png(8, 8).substr(0, 40), "the PNG picture is cut short"},
      {"PNG, the signature alone", "\x89PNG\r\n\x1A\n"s, "the PNG picture is cut short"},
      {"PNG, another chunk first", "\x89PNG\r\n\x1A\n"s + chunk("IDAT", "x") + chunk("IEND", ""),
       "the PNG picture has no header (IHDR) where it starts"},
      {"PNG of no pixels", png(0, 10), "the PNG picture's header gives it no pixels (0 x 10)"},
      {"PNG past the bound", png(10001, 10000),
       "the PNG picture is 10001 x 10000 pixels, more than the 100000000 pixels a picture may "
       "have"},
      {"PNG of 4 billion rows", png(65536, 0xFFFFFFFF),
       "the PNG picture is 65536 x 4294967295 pixels, more than the 100000000 pixels a picture "
       "may have"},
      {"JPEG without its end", jpeg(8, 8, false), "the JPEG picture is cut short"},
      {"JPEG cut in its frame header", jpeg(8, 8).substr(0, 12), "the JPEG picture is cut short"},
      {"JPEG past the bound", jpeg(20000, 5001),
       "the JPEG picture is 20000 x 5001 pixels, more than the 100000000 pixels a picture may "
       "have"},
      {"JPEG with no frame", "\xFF\xD8\xFF\xD9"s, "the JPEG picture has no frame"},
      {"GIF with no frame", gif(8, 8, 0), "the GIF picture has no frame"},
      {"GIF cut in its frame", gif(8, 8, 1).substr(0, 40), "the GIF picture is cut short"},
      {"GIF cut in its screen", "GIF89a\x08\0"s, "the GIF picture is cut short"},
      {"GIF frame past the bound",
       "GIF89a"s + little(8, 2) + little(8, 2) + "\0\0\0"s + gifFrame(65535, 65535) + "\x3B",
       "a frame of the GIF picture is 65535 x 65535 pixels, more than the 100000000 pixels a "
       "picture may have"},
      {"BMP cut short", bmp.substr(0, bmp.size() - 1), "the BMP picture is cut short"},
      {"BMP, a header of no version read", withLittle(bmp, 14, 41, 4),
       "the BMP picture has a bitmap header of 41 bytes, of no version cellconv reads"},
      {"PNG cut in a chunk's length and type", png(8, 8).substr(0, 16),
       "the PNG picture is cut short"},
      {"PNG cut in its last chunk's data",
       "\x89PNG\r\n\x1A\n"s + chunk("IHDR", big(8, 4) + big(8, 4) + "\x08\x02\0\0\0"s) +
           chunk("IDAT", std::string(20, 'x')).substr(0, 27),
       "the PNG picture is cut short"},
      {"JPEG cut in its first marker", "\xFF\xD8\xFF"s, "the JPEG picture is cut short"},
      {"JPEG cut after a 0xFF in its scan", jpeg(8, 8, false) + "\xFF",
       "the JPEG picture is cut short"},
      {"JPEG frame header of 5 bytes", "\xFF\xD8\xFF\xC0"s + big(5, 2) + "\x08\0\x08\xFF\xD9"s,
       "the JPEG picture's frame header is too short"},
      {"GIF cut in its screen's flags", "GIF89a\x08\0\x08\0\x80"s, "the GIF picture is cut short"},
      {"BMP cut in its OS/2 header", os2Bmp().substr(0, 20), "the BMP picture is cut short"},
      {"BMP of the OS/2 kind cut in its pixels", os2Bmp().substr(0, os2Bmp().size() - 1),
       "the BMP picture is cut short"},
      {"BMP cut in its bitmap header", bmp.substr(0, 32), "the BMP picture is cut short"},
      {"BMP of a negative width", withLittle(bmp, 18, 0xFFFFFFFC, 4),
       "the BMP picture's header gives it a negative width"},
      {"BMP whose pixels start past its end", withLittle(bmp, 10, 0xFFFFFF00, 4),
       "the BMP picture is cut short"},
      {"BMP of OS/2 2.x in Huffman 1D", withLittle(os2Second, 30, 3, 4),
       "the BMP picture is compressed with OS/2's Huffman 1D, which cellconv does not read"},
      {"BMP of OS/2 2.x in RLE24", withLittle(os2Second, 30, 4, 4),
       "the BMP picture is compressed with OS/2's RLE24, which cellconv does not read"},
      {"BMP of bit fields cut in its pixels", withLittle(bmp, 30, 3, 4).substr(0, bmp.size() - 1),
       "the BMP picture is cut short"},
  };
  for (const auto& c : cases) {
    // A copy of exactly the file's size, so that a read past its end is one past the buffer.
    const auto exact = std::make_unique<char[]>(c.bytes.size());
    std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
    PictureHeader header;
    std::string error;
    // The length is passed because the buffer has no terminating zero and the pictures hold zero
    // bytes of their own.
    EXPECT_FALSE(readPictureHeader(std::string_view(exact.get(), c.bytes.size()), &header, &error))
        << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
