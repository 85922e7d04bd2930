/*
 * Lends a text screen's interleaved cells as two planes without copying them, so the planes hold
 * only while the screen's cell storage stays in place; other sizes are refused.
 */
#include "formats/screen/cell_planes.hpp"

#include "io/fixed_text.hpp"

bool textScreenPlanes(const Screen& screen, const char* format, CellPlanes* planes,
                      std::string* error) {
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
