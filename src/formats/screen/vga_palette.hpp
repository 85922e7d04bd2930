// The 16 colours of VGA text mode, by attribute colour number, and the one of them nearest to
// any colour given as red, green and blue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

struct Rgb {
  int red;
  int green;
  int blue;
};

// Colours 0-7 are the dark ones a background shows without iCE colours; 8-15 their bright
// partners.
inline constexpr std::array<Rgb, 16> kVgaPalette{{{0, 0, 0},
                                                  {0, 0, 170},
                                                  {0, 170, 0},
                                                  {0, 170, 170},
                                                  {170, 0, 0},
                                                  {170, 0, 170},
                                                  {170, 85, 0},
                                                  {170, 170, 170},
                                                  {85, 85, 85},
                                                  {85, 85, 255},
                                                  {85, 255, 85},
                                                  {85, 255, 255},
                                                  {255, 85, 85},
                                                  {255, 85, 255},
                                                  {255, 255, 85},
                                                  {255, 255, 255}}};

// The colour among the palette's first `colours` (16 for a foreground, or a background with
// iCE colours; 8 for a background without) whose squared RGB distance to `colour` is least; a
// tie goes to the lower number.
constexpr std::uint8_t nearestVgaColour(const Rgb& colour, std::size_t colours) {
  std::uint8_t nearest = 0;
  int nearestDistance = std::numeric_limits<int>::max();
  for (std::size_t n = 0; n < colours && n < kVgaPalette.size(); ++n) {
    const int red = colour.red - kVgaPalette[n].red;
    const int green = colour.green - kVgaPalette[n].green;
    const int blue = colour.blue - kVgaPalette[n].blue;
    const int distance = red * red + green * green + blue * blue;
    if (distance < nearestDistance) {
      nearest = static_cast<std::uint8_t>(n);
      nearestDistance = distance;
    }
  }
  return nearest;
}
