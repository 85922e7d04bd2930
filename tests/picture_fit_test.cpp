#include "convert/picture_fit.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PictureFitTest, KeepsTheShapeCentredInTheBox) {
  // s = min(W / w, H / h); the sides round(w s) and round(h s), at ((W - nw) / 2, (H - nh) / 2).
  const struct {
    std::uint32_t width, height, boxWidth, boxHeight;
    PictureFit fit;
  } cases[] = {
      {512, 512, 720, 400, {720, 400, 400, 400, 160, 0}},
      {1000, 10, 720, 400, {720, 400, 720, 7, 0, 196}},      // 7.2 rows
      {1000, 1000, 720, 400, {720, 400, 400, 400, 160, 0}},
      {300, 451, 720, 400, {720, 400, 266, 400, 227, 0}},    // 266.08 columns
      {1, 100000, 720, 400, {720, 400, 1, 400, 359, 0}},      // never narrower than a pixel
      {720, 400, 720, 400, {720, 400, 720, 400, 0, 0}},
      {36, 20, 720, 400, {720, 400, 720, 400, 0, 0}},          // enlarged 20 times
  };
  for (const auto& c : cases) {
    const PictureFit fit = fitPicture(c.width, c.height, c.boxWidth, c.boxHeight);
    EXPECT_EQ(fit.width, c.fit.width) << c.width << "x" << c.height;
    EXPECT_EQ(fit.height, c.fit.height) << c.width << "x" << c.height;
    EXPECT_EQ(fit.left, c.fit.left) << c.width << "x" << c.height;
    EXPECT_EQ(fit.top, c.fit.top) << c.width << "x" << c.height;
  }
}

// The box of `fit`, from a source `width` x `height` whose pixel (x, y) is `at(x, y)` in red
// and 0 in green and blue.
std::vector<std::uint8_t> fitted(std::uint32_t width, std::uint32_t height, const PictureFit& fit,
                                 std::uint8_t (*at)(std::uint32_t x, std::uint32_t y),
                                 std::uint32_t band) {
  FittedRows rows(width, height,
                  [width, at](std::uint32_t y, std::uint8_t* rgb) {
                    for (std::uint32_t x = 0; x < width; ++x) {
                      rgb[3 * x] = at(x, y);
                      rgb[3 * x + 1] = 0;
                      rgb[3 * x + 2] = 0;
                    }
                  },
                  fit);
  std::vector<std::uint8_t> box(3 * std::size_t{fit.boxWidth} * fit.boxHeight);
  for (std::uint32_t y = 0; y < fit.boxHeight; y += band) {
    rows.next(band, &box[3 * std::size_t{fit.boxWidth} * y]);
  }
  return box;
}

TEST(PictureFitTest, AFlatPictureStaysFlatAndBlackAroundIt) {
  const PictureFit fit = fitPicture(300, 200, 90, 32);  // 48 x 32 at 21,0
  const auto box = fitted(300, 200, fit, [](std::uint32_t, std::uint32_t) -> std::uint8_t {
    return 200;
  }, 16);
  for (std::uint32_t y = 0; y < 32; ++y) {
    for (std::uint32_t x = 0; x < 90; ++x) {
      const bool inside = x >= 21 && x < 69;
      EXPECT_EQ(box[3 * (y * 90 + x)], inside ? 200 : 0) << x << "," << y;
    }
  }
}

TEST(PictureFitTest, APictureOfTheBoxsSizeIsCopiedPixelForPixel) {
  const auto pattern = [](std::uint32_t x, std::uint32_t y) -> std::uint8_t {
    return static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
  };
  const auto box = fitted(18, 32, fitPicture(18, 32, 18, 32), pattern, 16);
  for (std::uint32_t y = 0; y < 32; ++y) {
    for (std::uint32_t x = 0; x < 18; ++x) {
      EXPECT_EQ(box[3 * (y * 18 + x)], pattern(x, y)) << x << "," << y;
    }
  }
}

TEST(PictureFitTest, HalvingAveragesNeighboursAndKeepsAnEdge) {
  // Columns of 0 and 100 by turns halve to their mean; the edge between a dark and a light half
  // stays at the middle, with the filter's ringing at most a few levels.
  const auto stripes = fitted(36, 32, fitPicture(36, 32, 18, 16),
                              [](std::uint32_t x, std::uint32_t) -> std::uint8_t {
                                return x % 2 == 0 ? 0 : 100;
                              }, 16);
  EXPECT_EQ(stripes[3 * (8 * 18 + 9)], 50);
  const auto edge = fitted(36, 32, fitPicture(36, 32, 18, 16),
                           [](std::uint32_t x, std::uint32_t) -> std::uint8_t {
                             return x < 18 ? 40 : 200;
                           }, 8);
  EXPECT_EQ(edge[3 * (8 * 18 + 2)], 40);
  EXPECT_EQ(edge[3 * (8 * 18 + 15)], 200);
  EXPECT_LT(edge[3 * (8 * 18 + 8)], 120);
  EXPECT_GT(edge[3 * (8 * 18 + 9)], 120);
}

}  // namespace
