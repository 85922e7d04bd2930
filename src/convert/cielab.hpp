// The colour arithmetic both searches for a picture's screen share: sRGB levels to linear light,
// linear light to CIE XYZ relative to the D65 white, CIELAB's curve of those ratios, and the
// spaces in which they compare colours.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// sRGB's transfer function, from a level of 0-255 to linear light, 0-1.
inline double linearLight(int level) {
  const double value = level / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// CIELAB's curve of a ratio to the white: a cube root, straight near black (below the knee).
inline constexpr double kLabKnee = 0.008856;
inline constexpr double kLabSlope = 7.787;

inline double labCurve(double ratio) {
  return ratio > kLabKnee ? std::cbrt(ratio) : kLabSlope * ratio + 16.0 / 116.0;
}

// The same curve in float, for ratios of 0 to 1 (others are read as 0 or 1), within 1e-6 of it
// and with no call or table, so that a loop of it vectorises: the cube root's first guess from
// the float's bits (their value as an integer divided by three, with the exponent's bias put
// back), then two of Newton's steps.
inline float quickLabCurve(float ratio) {
  constexpr std::int32_t kCubeRootBias = 709921077;
  const float t = std::min(std::max(ratio, 0.0F), 1.0F);
  const auto bits = static_cast<float>(std::bit_cast<std::int32_t>(t));
  auto root = std::bit_cast<float>(static_cast<std::int32_t>(bits * (1.0F / 3.0F)) + kCubeRootBias);
  root = (2 * root + t / (root * root)) * (1.0F / 3.0F);
  root = (2 * root + t / (root * root)) * (1.0F / 3.0F);
  return t > static_cast<float>(kLabKnee) ? root
                                          : static_cast<float>(kLabSlope) * t + 16.0F / 116.0F;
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
// `curve`: labCurve itself, or quickLabCurve. Always inlined, so that a loop of it vectorises.
template <typename Lab, typename Real, typename Curve>
[[gnu::always_inline]] inline Lab labOfLinearLight(Real red, Real green, Real blue, Curve curve) {
  const WhiteRelativeXyz<Real> xyz = whiteRelativeXyz(red, green, blue);
  const Real fx = curve(xyz.x);
  const Real fy = curve(xyz.y);
  const Real fz = curve(xyz.z);
  return {Real(116) * fy - Real(16), Real(500) * (fx - fy), Real(200) * (fy - fz)};
}

// CIEDE2000's stretch of the a axis, 1 + G, for a colour of CIELAB chroma `chroma`: 1.5 for a
// grey, falling towards 1 as the chroma passes 25.
template <typename Real>
Real greyStretch(Real chroma) {
  constexpr auto kTwentyFiveToTheSeventh = static_cast<Real>(6103515625.0);
  const Real chroma2 = chroma * chroma;
  const Real chroma7 = chroma2 * chroma2 * chroma2 * chroma;
  return Real(1.5) - Real(0.5) * std::sqrt(chroma7 / (chroma7 + kTwentyFiveToTheSeventh));
}

// CIELAB with its chroma counted as CIEDE2000 counts it, so that a straight distance comes near
// the difference CIEDE2000 tells: the a axis stretched by greyStretch, then the chroma C' of
// that in CIEDE2000's steps of 1 + 0.045 C', which grow with the chroma (a logarithm of it,
// along the colour's own hue). Two things a straight distance cannot follow are left as they
// are: each colour's stretch is its own (CIEDE2000 takes the pair's mean chroma), and a hue
// difference is scaled as the chroma is (CIEDE2000's own scale for hue is within about 10 % of
// that from C' = 30 to 100). VGA's chromatic colours are all strongly saturated: counted in
// plain CIELAB, a dull navy's nearest would be black, not blue, which CIEDE2000 (and the eye)
// take for nearer.
template <typename Lab>
Lab chromaAsCiede2000(const Lab& lab) {
  using Real = decltype(lab.a);
  const Real a = lab.a * greyStretch(std::sqrt(lab.a * lab.a + lab.b * lab.b));
  const Real primed = std::sqrt(a * a + lab.b * lab.b);
  if (primed < Real(1e-6)) {
    return {lab.lightness, Real(0), Real(0)};
  }
  const Real scale = std::log1p(Real(0.045) * primed) / (Real(0.045) * primed);
  return {lab.lightness, a * scale, lab.b * scale};
}

// The space the cells are first chosen in: chromaAsCiede2000's, with lightness half CIELAB's
// and half 10 times its square root, which is the same at 0 and 100 and steeper in the dark: a
// dark grey drawn black is a larger change to the eye, and to the structural similarity of
// lightness, than a pale one drawn white.
template <typename Lab>
Lab searchSpace(const Lab& lab) {
  using Real = decltype(lab.a);
  Lab place = chromaAsCiede2000(lab);
  place.lightness =
      Real(0.5) * lab.lightness + Real(5) * std::sqrt(std::max(Real(0), lab.lightness));
  return place;
}
