// The VGA's 16 text-mode colours and the nearest of them, worked out a plain second way for
// the fuzz targets of the readers that take colours as red, green and blue.
#pragma once

struct Colour {
  int red;
  int green;
  int blue;
};

// VGA colour n: 170 for each of its blue, green and red bits, 85 more for bit 3, and brown
// where dark yellow would be.
inline Colour vgaColour(unsigned n) {
  const int bright = (n & 8U) != 0 ? 85 : 0;
  Colour colour{((n & 4U) != 0 ? 170 : 0) + bright, ((n & 2U) != 0 ? 170 : 0) + bright,
                ((n & 1U) != 0 ? 170 : 0) + bright};
  if (n == 6) {
    colour.green = 85;
  }
  return colour;
}

// The first of colours 0 to `colours` - 1 at the least squared distance.
inline unsigned nearestOf(const Colour& colour, unsigned colours) {
  unsigned best = 0;
  long bestDistance = -1;
  for (unsigned n = 0; n < colours; ++n) {
    const Colour vga = vgaColour(n);
    const long distance = (colour.red - vga.red) * (colour.red - vga.red) +
                          (colour.green - vga.green) * (colour.green - vga.green) +
                          (colour.blue - vga.blue) * (colour.blue - vga.blue);
    if (bestDistance < 0 || distance < bestDistance) {
      best = n;
      bestDistance = distance;
    }
  }
  return best;
}
