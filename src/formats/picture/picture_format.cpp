/*
 * Turns a picture file's bytes into an image held by libgd and hands it out a row at a time as
 * RGB. decodePicture() has the header checked first, then opens libgd, runs the reader for the
 * picture's kind and stores the image, its size and whether a pixel is not opaque. row() reads
 * that stored image, so it needs a decodePicture() that returned true. The message libgd keeps is
 * shared between calls, so it is cleared before decoding and taken right after.
 */
#include "formats/picture/picture_format.hpp"

#include "formats/picture/gd_library.hpp"

// Owns one libgd image and frees it through the library that made it; copying is deleted because
// two owners would destroy the same image twice.
struct DecodedPicture::Image {
  const GdLibrary* gd = nullptr;
  gdImagePtr image = nullptr;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  Image(const GdLibrary* library, gdImagePtr decoded) : gd(library), image(decoded) {}
  ~Image() { gd->destroy(image); }
};

// These are defaulted here, not in the header, because unique_ptr can only destroy Image where the
// type is complete.
DecodedPicture::DecodedPicture() = default;
DecodedPicture::DecodedPicture(DecodedPicture&&) noexcept = default;
DecodedPicture& DecodedPicture::operator=(DecodedPicture&&) noexcept = default;
DecodedPicture::~DecodedPicture() = default;

namespace {

// libgd's alpha: 0 opaque to 127 transparent.
constexpr unsigned kTransparent = 127;

// A channel of a pixel of opacity (127 - alpha) / 127, laid over black.
std::uint8_t overBlack(unsigned channel, unsigned alpha) {
  // Adding half the divisor rounds to the nearest value: channel 255 at alpha 64 gives (255 * 63 +
  // 63) / 127 = 126, and alpha 127 gives 0.
  return static_cast<std::uint8_t>((channel * (kTransparent - alpha) + kTransparent / 2) /
                                   kTransparent);
}

}  // namespace

// `y` must be below height(): it is not checked here.
void DecodedPicture::row(std::uint32_t y, std::uint8_t* rgb) const {
  const gdImagePtr image = image_->image;
  const int line = static_cast<int>(y);
  for (std::uint32_t x = 0; x < header_.width; ++x) {
    unsigned colour = 0;
    if (image->trueColor != 0) {
      colour = static_cast<unsigned>(image->tpixels[line][x]);
    } else {
      const int index = image->pixels[line][x];
      // Packs the palette entry as a true colour pixel is laid out, alpha from bit 24 up, so that
      // both kinds share the blending below. The index marked transparent counts as fully so,
      // whatever alpha its entry has.
      colour =
          static_cast<unsigned>(image->red[index]) << 16U |
          static_cast<unsigned>(image->green[index]) << 8U |
          static_cast<unsigned>(image->blue[index]) |
          (index == image->transparent ? kTransparent : static_cast<unsigned>(image->alpha[index]))
              << 24U;
    }
    const unsigned alpha = colour >> 24U & 0x7FU;
    std::uint8_t* pixel = rgb + 3 * std::size_t{x};
    pixel[0] = overBlack(colour >> 16U & 0xFFU, alpha);
    pixel[1] = overBlack(colour >> 8U & 0xFFU, alpha);
    pixel[2] = overBlack(colour & 0xFFU, alpha);
  }
}

std::string pictureFileTooLarge(std::string_view head) {
  PictureKind kind = PictureKind::kPng;
  return (looksLikePicture(head, &kind)
              ? "the " + std::string(pictureKindName(kind)) + " picture's file"
              : std::string("the file")) +
         " holds 2 GiB or more, more than libgd reads";
}

bool decodePicture(std::string_view bytes, DecodedPicture* picture, std::string* error) {
  PictureHeader header;
  if (!readPictureHeader(bytes, &header, error)) {
    return false;
  }
  const std::string kind(pictureKindName(header.kind));
  if (bytes.size() > kMostPictureFileBytes) {
    *error = pictureFileTooLarge(bytes);
    return false;
  }
  const GdLibrary* gd = openGd(error);
  if (gd == nullptr) {
    return false;
  }
  // Fits an int, since larger files were refused above.
  const int size = static_cast<int>(bytes.size());
  void* data = const_cast<char*>(bytes.data());
  // Drops any message left by an earlier call, which would otherwise be reported as this
  // picture's.
  takeGdMessage();
  gdImagePtr image = nullptr;
  {
    const QuietStandardError quiet;
    switch (header.kind) {
      case PictureKind::kPng:
        image = gd->readPng(size, data);
        break;
      case PictureKind::kJpeg:
        // The 1 has libgd carry on past the JPEG library's warnings instead of giving up.
        image = gd->readJpeg(size, data, 1);
        break;
      case PictureKind::kGif:
        image = gd->readGif(size, data);
        break;
      case PictureKind::kBmp:
        image = gd->readBmp(size, data);
        break;
    }
  }
  const std::string message = takeGdMessage();
  if (image == nullptr) {
    *error = "libgd could not decode the " + kind + " picture" +
             (message.empty() ? " (damaged, or too large for the memory at hand)" : ": " + message);
    return false;
  }
  // From here `picture` owns the image, so the return below does not leak it.
  picture->image_ = std::make_unique<DecodedPicture::Image>(gd, image);
  const auto decodedWidth = static_cast<std::uint32_t>(gdImageSX(image));
  const auto decodedHeight = static_cast<std::uint32_t>(gdImageSY(image));
  if (decodedWidth != header.width || decodedHeight != header.height) {
    // A GIF's first frame may be smaller than its logical screen: libgd gives the frame. Any
    // other picture is the size its header says, which the pixel bound was held to.
    if (header.kind != PictureKind::kGif) {
      *error = "the " + kind + " picture's header says " + std::to_string(header.width) + " x " +
               std::to_string(header.height) + " pixels, but libgd read " +
               std::to_string(decodedWidth) + " x " + std::to_string(decodedHeight);
      return false;
    }
    // row() loops to the header's width, so it must be the frame's: a 100 x 50 frame on a 320 x
    // 200 screen makes a 100 x 50 picture.
    header.width = decodedWidth;
    header.height = decodedHeight;
  }
  picture->header_ = header;
  picture->transparent_ = false;
  if (image->trueColor != 0) {
    // A JPEG has no alpha, so its pixels need no scan unless the image is flagged to save it.
    if (image->saveAlphaFlag != 0 || header.kind != PictureKind::kJpeg) {
      // The break leaves only the inner loop; the test of transparent_ here ends the outer one.
      for (int y = 0; y < gdImageSY(image) && !picture->transparent_; ++y) {
        for (int x = 0; x < gdImageSX(image); ++x) {
          if ((image->tpixels[y][x] & 0x7F000000) != 0) {
            picture->transparent_ = true;
            break;
          }
        }
      }
    }
  } else {
    for (int y = 0; y < gdImageSY(image) && !picture->transparent_; ++y) {
      for (int x = 0; x < gdImageSX(image); ++x) {
        const int index = image->pixels[y][x];
        // The same two cases that row() blends: the transparent index, or an entry with alpha of
        // its own.
        if (index == image->transparent || image->alpha[index] != 0) {
          picture->transparent_ = true;
          break;
        }
      }
    }
  }
  return true;
}
