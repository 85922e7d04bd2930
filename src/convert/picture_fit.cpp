/*
 * Scales a picture into a box without changing its proportions, and hands out the box's RGB rows
 * from top to bottom. fitPicture settles the scaled size and the margins; FittedRows works out
 * filter weights for both axes once, then resamples in two passes. next asks across for source
 * rows already resampled to the final width, and blends those vertically. Resampled rows wait in a
 * sliding window, held_, whose first row number is heldFirst_, so both the source and the output
 * are walked downwards only.
 */
#include "convert/picture_fit.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kLobes = 3.0;

double sinc(double x) {
  // The limit at 0 is 1, where the division below would be 0/0.
  if (x == 0.0) {
    return 1.0;
  }
  const double angle = x * std::numbers::pi;
  return std::sin(angle) / angle;
}

double lanczos(double x) { return -kLobes <= x && x < kLobes ? sinc(x) * sinc(x / kLobes) : 0.0; }

// A very flat picture keeps at least one pixel: 1000 x 1 in a 100 x 100 box scales to a height of
// 0.1, which rounds to 0 and becomes 1. `most` must be at least 1, as clamp needs ordered bounds.
std::uint32_t side(double size, std::uint32_t most) {
  const auto rounded = static_cast<std::uint32_t>(std::lround(size));
  return std::clamp<std::uint32_t>(rounded, 1, most);
}

// The filter has negative lobes, so a sum near a sharp edge can fall below 0 or pass 255; a plain
// cast would wrap it.
std::uint8_t toByte(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

PictureFit fitPicture(std::uint32_t width, std::uint32_t height, std::uint32_t boxWidth,
                      std::uint32_t boxHeight) {
  // The tighter side decides: 640 x 480 in a 320 x 400 box gives min(0.5, 0.83) = 0.5, so 320 x
  // 240 with 80 rows above. Width and height must not be 0.
  const double scale =
      std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
  PictureFit fit;
  fit.boxWidth = boxWidth;
  fit.boxHeight = boxHeight;
  fit.width = side(width * scale, boxWidth);
  fit.height = side(height * scale, boxHeight);
  fit.left = (boxWidth - fit.width) / 2;
  fit.top = (boxHeight - fit.height) / 2;
  return fit;
}

FittedRows::Taps FittedRows::taps(std::uint32_t sourceSize, std::uint32_t size) {
  Taps taps;
  const double scale = static_cast<double>(sourceSize) / size;
  // Shrinking stretches the filter over more source pixels, so that none is skipped; enlarging
  // keeps its natural reach.
  const double widened = std::max(scale, 1.0);
  const double support = kLobes * widened;
  std::vector<double> weights;
  for (std::uint32_t at = 0; at < size; ++at) {
    const double centre = (at + 0.5) * scale;
    // From 100 to 50, output 10 has its centre at 21 and a support of 6, so it takes source pixels
    // 15 to 26. At the edges the range is cut to the source.
    const auto first = static_cast<std::int64_t>(std::max(0.0, std::floor(centre - support + 0.5)));
    const auto last = static_cast<std::int64_t>(
        std::min(static_cast<double>(sourceSize), std::floor(centre + support + 0.5)));
    weights.clear();
    double total = 0;
    for (std::int64_t source = first; source < last; ++source) {
      const double weight = lanczos((static_cast<double>(source) - centre + 0.5) / widened);
      weights.push_back(weight);
      total += weight;
    }
    taps.first.push_back(static_cast<std::uint32_t>(first));
    taps.count.push_back(static_cast<std::uint32_t>(weights.size()));
    taps.weightsAt.push_back(static_cast<std::uint32_t>(taps.weights.size()));
    for (const double weight : weights) {
      // Dividing by the total makes the weights sum to 1, so a flat colour keeps its value even
      // where an edge cuts the filter.
      taps.weights.push_back(static_cast<float>(total != 0 ? weight / total : 0));
    }
  }
  return taps;
}

FittedRows::FittedRows(std::uint32_t sourceWidth, std::uint32_t sourceHeight, PictureRows source,
                       const PictureFit& fit)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      source_(std::move(source)),
      fit_(fit),
      across_(taps(sourceWidth, fit.width)),
      down_(taps(sourceHeight, fit.height)),
      sourceRow_(3 * std::size_t{sourceWidth}),
      sums_(3 * std::size_t{fit.width}) {}

// Reads source rows in order until `y` is held. `y` must not be below heldFirst_, since dropped
// rows are not read again.
const std::uint8_t* FittedRows::across(std::uint32_t y) {
  while (heldFirst_ + held_.size() <= y) {
    const auto row = static_cast<std::uint32_t>(heldFirst_ + held_.size());
    source_(row, sourceRow_.data());
    std::vector<std::uint8_t> resampled(3 * std::size_t{fit_.width});
    if (fit_.width == sourceWidth_) {
      resampled = sourceRow_;
    } else {
      for (std::uint32_t x = 0; x < fit_.width; ++x) {
        const float* weights = &across_.weights[across_.weightsAt[x]];
        const std::uint8_t* from = &sourceRow_[3 * std::size_t{across_.first[x]}];
        float red = 0;
        float green = 0;
        float blue = 0;
        for (std::uint32_t tap = 0; tap < across_.count[x]; ++tap) {
          const std::uint8_t* pixel = from + 3 * std::size_t{tap};
          red += weights[tap] * static_cast<float>(pixel[0]);
          green += weights[tap] * static_cast<float>(pixel[1]);
          blue += weights[tap] * static_cast<float>(pixel[2]);
        }
        resampled[3 * std::size_t{x}] = toByte(red);
        resampled[3 * std::size_t{x} + 1] = toByte(green);
        resampled[3 * std::size_t{x} + 2] = toByte(blue);
      }
    }
    held_.push_back(std::move(resampled));
  }
  return held_[y - heldFirst_].data();
}

// `rgb` must have room for `count` rows of the box's width. nextRow_ carries on from one call to
// the next.
void FittedRows::next(std::uint32_t count, std::uint8_t* rgb) {
  const std::size_t rowBytes = 3 * std::size_t{fit_.boxWidth};
  // Black first: the margins are never written afterwards.
  std::fill(rgb, rgb + rowBytes * count, std::uint8_t{0});
  for (std::uint32_t line = 0; line < count; ++line, ++nextRow_) {
    if (nextRow_ < fit_.top || nextRow_ >= fit_.top + fit_.height) {
      continue;
    }
    std::uint8_t* out = rgb + rowBytes * line + 3 * std::size_t{fit_.left};
    const std::uint32_t row = nextRow_ - fit_.top;
    if (fit_.height == sourceHeight_) {
      const std::uint8_t* from = across(row);
      std::copy_n(from, 3 * std::size_t{fit_.width}, out);
    } else {
      const std::uint32_t first = down_.first[row];
      // The rows above the filter's reach are not needed again: rows go down only.
      while (heldFirst_ < first && !held_.empty()) {
        held_.erase(held_.begin());
        ++heldFirst_;
      }
      heldFirst_ = std::max(heldFirst_, held_.empty() ? first : heldFirst_);
      std::fill(sums_.begin(), sums_.end(), 0.0F);
      const float* weights = &down_.weights[down_.weightsAt[row]];
      for (std::uint32_t tap = 0; tap < down_.count[row]; ++tap) {
        const std::uint8_t* from = across(first + tap);
        for (std::size_t at = 0; at < sums_.size(); ++at) {
          sums_[at] += weights[tap] * static_cast<float>(from[at]);
        }
      }
      for (std::size_t at = 0; at < sums_.size(); ++at) {
        out[at] = toByte(sums_[at]);
      }
    }
    // Without vertical scaling each row serves once, and is dropped only after the copy above has
    // read it.
    if (fit_.height == sourceHeight_ && !held_.empty()) {
      held_.erase(held_.begin());
      ++heldFirst_;
    }
  }
}
