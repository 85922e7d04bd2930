/*
 * Keeps, for a grid of cells, how far each cell's mean error stands out from the Gaussian mean
 * around it, and prices or makes local changes to it. The constructor fixes the normalisers and
 * weights from the points and the picture, which later changes leave alone, and fills the
 * residuals, the only lasting state that moves. Both cost and apply first run spread, which turns
 * a change of summed errors into residual changes in shared buffers; cost weighs them against the
 * residuals, while apply adds them in. Since those buffers are overwritten on each call, one
 * object can't serve two threads at once.
 */
#include "convert/coarse_structure.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kC2 = 9.0F;  // the structural similarity index's constant for lightness 0-100

// The weights are not scaled to sum to 1: the middle one is exactly 1, and norm_ later divides by
// whatever part of the window holds cells.
std::vector<float> gaussianOf(float sigma, int radius) {
  std::vector<float> weights;
  for (int d = -radius; d <= radius; ++d) {
    weights.push_back(std::exp(-0.5F * static_cast<float>(d * d) / (sigma * sigma)));
  }
  return weights;
}

std::size_t toSize(int value) { return static_cast<std::size_t>(value); }

}  // namespace

// The initialisers rely on the order of declaration in the class: pad_ must come before
// padColumns_, and changeColumns_ before changeSize_. One padding width serves both directions, so
// it takes the larger reach.
CoarseStructure::CoarseStructure(int rows, int columns, std::span<const float> points,
                                 std::span<const float> picture, std::span<const float> error,
                                 float sigmaColumns, float sigmaRows, int reachRows, int reachColumns)
    : rows_(rows),
      columns_(columns),
      reachRows_(reachRows),
      reachColumns_(reachColumns),
      pad_(std::max(kCoarseRows + reachRows, kCoarseColumns + reachColumns)),
      padColumns_(columns + 2 * pad_),
      changeColumns_(2 * reachColumns + 1),
      wideRows_(2 * (reachRows + kCoarseRows) + 1),
      wideColumns_(2 * (reachColumns + kCoarseColumns) + 1),
      changeSize_(toSize((2 * reachRows + 1) * changeColumns_)),
      across_(gaussianOf(sigmaColumns, kCoarseColumns)),
      down_(gaussianOf(sigmaRows, kCoarseRows)) {
  const std::size_t padded = toSize(rows + 2 * pad_) * toSize(padColumns_);
  for (auto* v : {&perPoint_, &norm_, &weight_, &residual_}) {
    v->assign(padded, 0.0F);
  }
  std::vector<float> mean(padded, 0.0F);
  std::vector<float> square(padded, 0.0F);
  std::vector<float> errorAt(padded, 0.0F);
  std::vector<float> there(padded, 0.0F);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::size_t cell = toSize(row * columns + column);
      const std::size_t i = at(row, column);
      // A cell without points keeps zeros everywhere, which avoids a division by zero and keeps it
      // out of its neighbours' means.
      if (points[cell] > 0) {
        perPoint_[i] = 1 / points[cell];
        there[i] = 1;
        mean[i] = picture[cell];
        square[i] = picture[cell] * picture[cell];
        errorAt[i] = error[cell];
      }
    }
  }
  const auto gaussianSum = [&](const std::vector<float>& field, int row, int column) {
    float sum = 0;
    for (int dy = -kCoarseRows; dy <= kCoarseRows; ++dy) {
      for (int dx = -kCoarseColumns; dx <= kCoarseColumns; ++dx) {
        sum += down_[toSize(dy + kCoarseRows)] * across_[toSize(dx + kCoarseColumns)] *
               field[at(row + dy, column + dx)];
      }
    }
    return sum;
  };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::size_t i = at(row, column);
      if (there[i] == 0) {
        continue;
      }
      // The sum is at least 1, as the cell itself counts with weight 1, so the division is sound.
      norm_[i] = 1 / gaussianSum(there, row, column);
      const float localMean = gaussianSum(mean, row, column) * norm_[i];
      // Rounding can take the difference slightly below zero in a flat area; the clamp keeps the
      // weight at no more than points / 9.
      const float variance = std::max(0.0F, gaussianSum(square, row, column) * norm_[i] - localMean * localMean);
      weight_[i] = points[toSize(row * columns + column)] / (2 * variance + kC2);
      residual_[i] = errorAt[i] - gaussianSum(errorAt, row, column) * norm_[i];
    }
  }
  mean_.assign(changeSize_, 0.0F);
  spreadAcross_.assign(toSize(2 * reachRows_ + 1) * toSize(wideColumns_), 0.0F);
  residualChange_.assign(toSize(wideRows_) * toSize(wideColumns_), 0.0F);
  spreadDown_.assign(residualChange_.size(), 0.0F);
}

std::size_t CoarseStructure::at(int row, int column) const {
  return toSize(row + pad_) * toSize(padColumns_) + toSize(column + pad_);
}

void CoarseStructure::spread(int row, int column, std::span<const float> change) {
  for (int dy = -reachRows_; dy <= reachRows_; ++dy) {
    for (int dx = -reachColumns_; dx <= reachColumns_; ++dx) {
      const std::size_t d = toSize((dy + reachRows_) * changeColumns_ + dx + reachColumns_);
      // Turns a summed change into a mean one: 36 over a cell of 72 points is 0.5. In the padding
      // the factor is 0, so the change vanishes.
      mean_[d] = change[d] * perPoint_[at(row + dy, column + dx)];
    }
  }
  // The Gaussian's sum of the mean changes, across and then down: each change adds its share
  // to every cell within the Gaussian's reach of it.
  std::fill(spreadAcross_.begin(), spreadAcross_.end(), 0.0F);
  for (int dy = 0; dy <= 2 * reachRows_; ++dy) {
    float* line = &spreadAcross_[toSize(dy * wideColumns_)];
    for (int dx = 0; dx < changeColumns_; ++dx) {
      const float mean = mean_[toSize(dy * changeColumns_ + dx)];
      for (int k = 0; k <= 2 * kCoarseColumns; ++k) {
        // Index 0 lies reachColumns_ + kCoarseColumns left of the changed cell. With a reach of 1,
        // dx + k runs from 0 to 2 + 6 = 8, filling the 9 wide columns.
        line[dx + k] += across_[toSize(k)] * mean;
      }
    }
  }
  std::fill(spreadDown_.begin(), spreadDown_.end(), 0.0F);
  for (int dy = 0; dy <= 2 * reachRows_; ++dy) {
    for (int k = 0; k <= 2 * kCoarseRows; ++k) {
      float* line = &spreadDown_[toSize((dy + k) * wideColumns_)];
      const float weight = down_[toSize(k)];
      for (int x = 0; x < wideColumns_; ++x) {
        line[x] += weight * spreadAcross_[toSize(dy * wideColumns_ + x)];
      }
    }
  }
  for (int y = 0; y < wideRows_; ++y) {
    for (int x = 0; x < wideColumns_; ++x) {
      const int cy = y - reachRows_ - kCoarseRows;  // from the cell changed
      const int cx = x - reachColumns_ - kCoarseColumns;
      const bool own = std::abs(cy) <= reachRows_ && std::abs(cx) <= reachColumns_;
      const float self = own ? mean_[toSize((cy + reachRows_) * changeColumns_ + cx + reachColumns_)] : 0.0F;
      // The normaliser is the receiving cell's, not the changed one's, so it can only be applied
      // once the sums are complete.
      residualChange_[toSize(y * wideColumns_ + x)] =
          self - spreadDown_[toSize(y * wideColumns_ + x)] * norm_[at(row + cy, column + cx)];
    }
  }
}

float CoarseStructure::cost(int row, int column, std::span<const float> change) {
  spread(row, column, change);
  float sum = 0;
  for (int y = 0; y < wideRows_; ++y) {
    for (int x = 0; x < wideColumns_; ++x) {
      const std::size_t i = at(row + y - reachRows_ - kCoarseRows, column + x - reachColumns_ - kCoarseColumns);
      const float c = residualChange_[toSize(y * wideColumns_ + x)];
      // This is (r + c)² − r² without subtracting two large squares: r = 0.5 and c = −0.2 give 0.8
      // · −0.2 = −0.16, as does 0.09 − 0.25.
      sum += weight_[i] * (2 * residual_[i] + c) * c;
    }
  }
  return sum;
}

void CoarseStructure::apply(int row, int column, std::span<const float> change) {
  // Spread again, since the buffers may hold another candidate's change from the last cost call.
  spread(row, column, change);
  for (int y = 0; y < wideRows_; ++y) {
    for (int x = 0; x < wideColumns_; ++x) {
      residual_[at(row + y - reachRows_ - kCoarseRows, column + x - reachColumns_ - kCoarseColumns)] +=
          residualChange_[toSize(y * wideColumns_ + x)];
    }
  }
}

double CoarseStructure::total() const {
  double sum = 0;
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const std::size_t i = at(row, column);
      // Summed afresh in double, so it can differ by rounding from a running sum of cost's floats.
      sum += double{weight_[i]} * residual_[i] * residual_[i];
    }
  }
  return sum;
}
