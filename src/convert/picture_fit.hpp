// A picture fitted to a screen's pixel box: scaled to the largest size that keeps its shape
// (each side rounded to whole pixels), centred, black around it; resampled with a Lanczos
// filter of 3 lobes, widened by the scale when it shrinks, across and then down, each pass
// rounded to bytes. The box's rows come a band at a time, so that memory stays small whatever
// the picture's size: only the source rows that the band's filter reaches are held.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct PictureFit {
  std::uint32_t boxWidth = 0;
  std::uint32_t boxHeight = 0;
  // The picture's size in the box, and its top-left pixel there.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t left = 0;
  std::uint32_t top = 0;
};

// Where a picture of `width` x `height` pixels goes in a box of `boxWidth` x `boxHeight`.
PictureFit fitPicture(std::uint32_t width, std::uint32_t height, std::uint32_t boxWidth,
                      std::uint32_t boxHeight);

// Row `y` of the source picture into `rgb`, 3 bytes a pixel.
using PictureRows = std::function<void(std::uint32_t y, std::uint8_t* rgb)>;

class FittedRows {
 public:
  FittedRows(std::uint32_t sourceWidth, std::uint32_t sourceHeight, PictureRows source,
             const PictureFit& fit);

  // The box's next `count` rows into `rgb`, boxWidth x 3 bytes each, top to bottom.
  void next(std::uint32_t count, std::uint8_t* rgb);

 private:
  // For each output pixel of one side: the first source pixel the filter reaches, how many,
  // and their weights.
  struct Taps {
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> count;
    std::vector<std::uint32_t> weightsAt;
    std::vector<float> weights;
  };
  static Taps taps(std::uint32_t sourceSize, std::uint32_t size);
  // Source row `y` resampled across, from the rows held.
  const std::uint8_t* across(std::uint32_t y);

  std::uint32_t sourceWidth_;
  std::uint32_t sourceHeight_;
  PictureRows source_;
  PictureFit fit_;
  Taps across_;
  Taps down_;
  std::uint32_t nextRow_ = 0;
  // Source rows resampled across, from heldFirst_ on, fit_.width x 3 bytes each.
  std::uint32_t heldFirst_ = 0;
  std::vector<std::vector<std::uint8_t>> held_;
  std::vector<std::uint8_t> sourceRow_;
  std::vector<float> sums_;
};
