// libFuzzer target for cellconv's picture reader: whatever the bytes, the header reader and
// libgd agree on a picture's size or refuse it with one line (no control character in it), no
// picture past the pixel bound is decoded, and what is read becomes a screen of the size
// chosen, every cell's background dark unless iCE colours are on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/picture/picture_format.hpp"
#include "require.hpp"
#include "screen_model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  PictureHeader header;
  std::string headerProblem;
  const bool headed = readPictureHeader(bytes, &header, &headerProblem);
  require(headed == headerProblem.empty(), "a header is read, or refused with a reason");
  DecodedPicture picture;
  std::string problem;
  if (decodePicture(bytes, &picture, &problem)) {
    require(headed, "no picture is decoded whose header is refused");
    require(std::uint64_t{picture.width()} * picture.height() <= kMostPicturePixels,
            "no picture past the bound is decoded");
    require(header.kind == PictureKind::kGif ||
                (picture.width() == header.width && picture.height() == header.height),
            "libgd decodes the size the header says");
    std::vector<std::uint8_t> row(3 * std::size_t{picture.width()});
    for (std::uint32_t y = 0; y < picture.height(); ++y) {
      picture.row(y, row.data());
    }
  } else {
    const auto control = [](char byte) {
      return static_cast<unsigned char>(byte) < 0x20 || byte == '\x7F';
    };
    require(!problem.empty() && std::none_of(problem.begin(), problem.end(), control),
            "a refusal is one line, without control characters");
  }
  // Through cellconv, on a small screen, with and without iCE colours.
  ConversionOptions options;
  options.size = ScreenSize{8, 3};
  options.iceColors = size % 2 == 1;
  const auto [refusal, screen] = readThroughCellconv(Format::kPicture, bytes, options);
  if (refusal.empty()) {
    require(screen.size == ScreenSize{8, 3}, "the screen is the size chosen");
    for (std::size_t at = 1; at < screen.cells.size(); at += 2) {
      require(options.iceColors || screen.cells[at] < 0x80, "backgrounds are dark without iCE");
    }
  }
  return 0;
}
