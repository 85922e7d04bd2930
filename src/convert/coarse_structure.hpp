// A screen's structure at the scale of its cells, as the coarser scales of the multi-scale
// structural similarity index see it: there a dither's pattern is gone, but what a pattern
// leaves is not, above all the difference between neighbouring areas that the search drew one
// plain and one dithered. Seen from that far, a cell is its mean lightness error (the screen's
// blurred lightness less the picture's, over the cell's points), and the structure lost is how
// much each cell's error stands out from the errors around it: a uniform error is a shift of
// the whole area's lightness, which the coarse scales forgive, and an error that changes from
// cell to cell draws edges and blotches that the picture lacks.
//
// The coarse error is the sum over the cells of
//   weight · (error − the Gaussian mean of the errors around it, its own among them)²,
// the weight being the cell's points over (2 · the local variance of the picture's cell means
// + 9): the same masking as the structure error's fine part, at the scale of cells, so that
// the picture's own coarse detail hides an error's. The Gaussian covers the cell and the
// kCoarseColumns x kCoarseRows cells on either side, normalised over the cells that are there;
// for a sigma of some cells it is cut short there, nearer a box than a bell.
//
// A change of one cell changes the errors of the cells its blurred footprint reaches (the
// cell and up to `reachRows` x `reachColumns` cells on either side); what it adds to the
// coarse error and its bookkeeping cost a few hundred multiply-adds, with no bounds to check:
// the grid is padded with cells of no weight.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

inline constexpr int kCoarseColumns = 3;
inline constexpr int kCoarseRows = 2;

class CoarseStructure {
 public:
  // `rows` x `columns` cells, row by row: each cell's count of points (0 for a cell with
  // none), its mean picture lightness and its mean lightness error. The Gaussian's sigma is
  // `sigmaColumns` cells across and `sigmaRows` down; a change reaches `reachRows` and
  // `reachColumns` cells on either side of its own.
  CoarseStructure(int rows, int columns, std::span<const float> points, std::span<const float> picture,
                  std::span<const float> error, float sigmaColumns, float sigmaRows, int reachRows,
                  int reachColumns);

  // The changes of the summed (not mean) lightness error of the cells around a cell, row by
  // row: (2 · reachRows + 1) x (2 · reachColumns + 1), the cell itself in the middle.
  [[nodiscard]] std::size_t changeSize() const { return changeSize_; }
  // What changing the summed errors around the cell at (row, column) by `change` adds to the
  // coarse error (negative where it lowers it). Not const: it works in the object's buffers.
  [[nodiscard]] float cost(int row, int column, std::span<const float> change);
  // Makes the change.
  void apply(int row, int column, std::span<const float> change);
  // The coarse error as it stands.
  [[nodiscard]] double total() const;

 private:
  // Each cell's change of residual for `change` at (row, column), into residualChange_.
  void spread(int row, int column, std::span<const float> change);
  [[nodiscard]] std::size_t at(int row, int column) const;

  int rows_;
  int columns_;
  int reachRows_;
  int reachColumns_;
  int pad_;         // cells of padding on every side
  int padColumns_;  // a padded row's length
  int changeColumns_;  // a change's row, 2 reachColumns + 1
  int wideRows_;       // the cells a change reaches: its own and the Gaussian's around them
  int wideColumns_;
  std::size_t changeSize_;
  std::vector<float> across_;  // the Gaussian, -kCoarseColumns..kCoarseColumns
  std::vector<float> down_;    // -kCoarseRows..kCoarseRows
  // Padded, row by row: 1 / points (0 outside), 1 / the Gaussian's sum over the cells there,
  // the weight, and the residual (error less its neighbourhood's mean).
  std::vector<float> perPoint_;
  std::vector<float> norm_;
  std::vector<float> weight_;
  std::vector<float> residual_;
  // Working space: the mean error changes, their Gaussian sum across and then down, and each
  // affected cell's residual change.
  std::vector<float> mean_;
  std::vector<float> spreadAcross_;
  std::vector<float> spreadDown_;
  std::vector<float> residualChange_;
};
