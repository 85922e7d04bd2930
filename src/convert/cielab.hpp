// The colour arithmetic both searches for a picture's screen share: sRGB levels to linear light,
// linear light to CIE XYZ relative to the D65 white, and CIELAB's curve of those ratios.
#pragma once

#include <cmath>

// sRGB's transfer function, from a level of 0-255 to linear light, 0-1.
inline double linearLight(int level) {
  const double value = level / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// CIELAB's curve of a ratio to the white: a cube root, straight near black.
inline double labCurve(double ratio) {
  constexpr double kKnee = 0.008856;
  return ratio > kKnee ? std::cbrt(ratio) : 7.787 * ratio + 16.0 / 116.0;
}

// Linear light's X, Y and Z, each relative to the D65 white's own, by sRGB's primaries; in the
// precision of `Real`.
template <typename Real>
struct WhiteRelativeXyz {
  Real x;
  Real y;
  Real z;
};

template <typename Real>
WhiteRelativeXyz<Real> whiteRelativeXyz(Real red, Real green, Real blue) {
  return {(Real(0.412453) * red + Real(0.357580) * green + Real(0.180423) * blue) / Real(0.95047),
          Real(0.212671) * red + Real(0.715160) * green + Real(0.072169) * blue,
          (Real(0.019334) * red + Real(0.119193) * green + Real(0.950227) * blue) / Real(1.08883)};
}

// CIELAB of linear light as a `Lab` of lightness, a and b, with CIELAB's curve worked out by
// `curve`: labCurve itself, or a quicker table of it.
template <typename Lab, typename Real, typename Curve>
Lab labOfLinearLight(Real red, Real green, Real blue, Curve curve) {
  const WhiteRelativeXyz<Real> xyz = whiteRelativeXyz(red, green, blue);
  const Real fx = curve(xyz.x);
  const Real fy = curve(xyz.y);
  const Real fz = curve(xyz.z);
  return {Real(116) * fy - Real(16), Real(500) * (fx - fy), Real(200) * (fy - fz)};
}
