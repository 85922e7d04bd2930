#include "convert/coarse_structure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(CoarseStructureTest, TwoCellsWorkedOutByHand) {
  // Two cells of 4 points each, side by side or one above the other, the Gaussian's sigma one
  // cell across and two down: a cell weighs 1 in its own neighbourhood's mean and its
  // neighbour e^(-1/2) across or e^(-1/8) down, so each mean takes the neighbour's share
  // p = e / (1 + e). Errors 0 and 2: each residual is 2p (less, and more). A flat picture: each
  // weight is 4 / 9. Pictures 10 and 20: each local variance 100 p (1 - p).
  const double across = std::exp(-0.5) / (1 + std::exp(-0.5));
  const double down = std::exp(-0.125) / (1 + std::exp(-0.125));
  const std::vector<float> points{4, 4};
  const std::vector<float> error{0, 2};
  const struct {
    int rows;
    int columns;
    std::vector<float> picture;
    double p;
    double weight;
  } cases[] = {
      {1, 2, {50, 50}, across, 4.0 / 9},
      {1, 2, {10, 20}, across, 4 / (2 * 100 * across * (1 - across) + 9)},
      {2, 1, {50, 50}, down, 4.0 / 9},
      {2, 1, {10, 20}, down, 4 / (2 * 100 * down * (1 - down) + 9)},
  };
  for (const auto& c : cases) {
    const CoarseStructure coarse(c.rows, c.columns, points, c.picture, error, 1.0F, 2.0F, 0, 0);
    EXPECT_NEAR(coarse.total(), 2 * c.weight * (2 * c.p) * (2 * c.p), 1e-5) << c.rows << " x " << c.columns << ", " << c.picture[1];
  }
}

TEST(CoarseStructureTest, AnErrorTheSameEverywhereIsNone) {
  // A shift of the whole screen's lightness: every cell's error is its neighbourhood's mean,
  // whatever the cells' points, the picture or the edges.
  const std::vector<float> points{9, 4, 9, 9, 0, 3, 9, 9, 9, 9, 9, 1};
  const std::vector<float> picture{10, 80, 35, 35, 0, 50, 20, 90, 5, 60, 60, 40};
  const std::vector<float> error(points.size(), -7.5F);
  const CoarseStructure coarse(3, 4, points, picture, error, 2.0F, 1.5F, 1, 1);
  EXPECT_NEAR(coarse.total(), 0, 1e-6);
}

TEST(CoarseStructureTest, ChangesAddUpToTheStructureMadeAfresh) {
  // Changes made one after the other, each costing what it adds, leave the structure of their
  // errors as it is when worked out from those errors at once: on a grid with cells of no
  // points and changes that reach past its edges and two cells beyond their own.
  const int rows = 7;
  const int columns = 11;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> level(0, 100);
  std::uniform_real_distribution<float> step(-20, 20);
  std::vector<float> points(rows * columns);
  std::vector<float> picture(points.size());
  std::vector<float> error(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = i % 13 == 5 ? 0.0F : static_cast<float>(1 + random() % 60);
    picture[i] = level(random);
    error[i] = points[i] > 0 ? step(random) : 0.0F;
  }
  for (const auto& [reachRows, reachColumns] : {std::pair{1, 1}, std::pair{2, 1}}) {
    CoarseStructure coarse(rows, columns, points, picture, error, 2.6F, 1.5F, reachRows, reachColumns);
    std::vector<float> now = error;
    for (int n = 0; n < 40; ++n) {
      const int row = static_cast<int>(random() % rows);
      const int column = static_cast<int>(random() % columns);
      std::vector<float> change(coarse.changeSize());
      for (int dy = -reachRows; dy <= reachRows; ++dy) {
        for (int dx = -reachColumns; dx <= reachColumns; ++dx) {
          const int y = row + dy;
          const int x = column + dx;
          const float sum = step(random);
          if (y >= 0 && y < rows && x >= 0 && x < columns && points[static_cast<std::size_t>(y * columns + x)] > 0) {
            const auto cell = static_cast<std::size_t>(y * columns + x);
            change[static_cast<std::size_t>((dy + reachRows) * (2 * reachColumns + 1) + dx + reachColumns)] = sum;
            now[cell] += sum / points[cell];
          }
        }
      }
      const double before = coarse.total();
      const double cost = coarse.cost(row, column, change);
      coarse.apply(row, column, change);
      EXPECT_NEAR(coarse.total() - before, cost, 1e-3 * (1 + std::abs(cost))) << n;
    }
    const CoarseStructure afresh(rows, columns, points, picture, now, 2.6F, 1.5F, reachRows, reachColumns);
    EXPECT_NEAR(coarse.total(), afresh.total(), 1e-5 * afresh.total()) << reachRows;
  }
}

}  // namespace
