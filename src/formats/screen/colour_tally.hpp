// The colours a picture gives as red, green and blue, each drawn as the nearest of the 16 of
// VGA text mode, and the word the user is told about them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/screen/vga_palette.hpp"

// The distinct colours given, a bit each (2 MiB, made at the first colour), and how many of
// them were drawn as a colour that is not exactly theirs.
class ColourTally {
 public:
  // The colour among the palette's first `colours` (nearestVgaColour()) nearest to `colour`,
  // whose channels are 0-255; the colour is counted.
  std::uint8_t nearest(const Rgb& colour, std::size_t colours);

  // "`colours` are drawn as the nearest of the 16 text-mode colours: N distinct colours, M of
  // them approximated", where `colours` names them ("its 24-bit colours"); "" when none was
  // approximated.
  [[nodiscard]] std::string note(std::string_view colours) const;

 private:
  std::vector<std::uint64_t> seen_;
  std::uint64_t distinct_ = 0;
  std::uint64_t approximated_ = 0;
};
