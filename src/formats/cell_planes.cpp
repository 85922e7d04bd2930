/*
 * Presents the cells of either screen type as a character plane and an attribute plane, without
 * copying. The planes point into their source, so it must outlive them. Separate arrays are
 * stepped by 1, interleaved cells by 2.
 */
#include "formats/cell_planes.hpp"

#include "io/fixed_text.hpp"

CellPlanes cellPlanes(const CellImage& image) {
  static_assert(kCellCount == 40 * 25, "a CellImage holds a 40 x 25 screen");
  return {{40, 25}, {image.charPlane.data(), 1}, {image.attrPlane.data(), 1}};
}

bool textScreenPlanes(const Screen& screen, const char* format, CellPlanes* planes,
                      std::string* error) {
  // A refused size leaves `planes` unset.
  if (!isTextScreen(screen.size)) {
    FixedText<160> problem;
    problem.appendf("the %s format holds a %s screen only, not %u x %u", format, kTextScreenNames,
                    screen.size.columns, screen.size.rows);
    *error = problem.view();
    return false;
  }
  *planes = {screen.size, {screen.cells.data(), 2}, {screen.cells.data() + 1, 2}};
  return true;
}
