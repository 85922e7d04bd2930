#include "convert/cielab.hpp"

#include <gtest/gtest.h>

namespace {

struct Lab {
  double lightness;
  double a;
  double b;
};

TEST(CielabTest, TheSearchSpaceCountsChromaAndLightnessAsItsRulesSay) {
  // Worked from the rule: lightness L / 2 + 5 sqrt(L); a stretched by 1 + G, G = 0.5 (1 -
  // sqrt(C^7 / (C^7 + 25^7))) of the chroma C; the stretched chroma C' taken to
  // ln(1 + 0.045 C') / 0.045 along its hue. At L 50: 25 + 5 sqrt(50) = 60.3553. For (10, 0):
  // G = 0.47978, C' = 14.7978, which becomes 11.3415. For (0, 20) b is not stretched: 14.2634.
  const struct {
    Lab in;
    Lab out;
  } cases[] = {
      {{50, 10, 0}, {60.3553, 11.3415, 0}},
      {{50, 0, 20}, {60.3553, 0, 14.2634}},
      {{25, -30, 40}, {37.5, -15.7414, 20.9478}},
      {{100, 0, 0}, {100, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Lab out = searchSpace(c.in);
    EXPECT_NEAR(out.lightness, c.out.lightness, 1e-4)
        << c.in.lightness << "," << c.in.a << "," << c.in.b;
    EXPECT_NEAR(out.a, c.out.a, 1e-4) << c.in.lightness << "," << c.in.a << "," << c.in.b;
    EXPECT_NEAR(out.b, c.out.b, 1e-4) << c.in.lightness << "," << c.in.a << "," << c.in.b;
  }
}

TEST(CielabTest, GreyStretchIsOneAndAHalfForAGreyAndNearOneForStrongColours) {
  // 1 + G: 1.5 at chroma 0; at 25, C^7 / (C^7 + 25^7) = 1/2, so 1.5 - 0.5 sqrt(1/2) = 1.146447;
  // at 100, 1.5 - 0.5 sqrt(4^7 / (4^7 + 1)) = 1.000015.
  EXPECT_DOUBLE_EQ(greyStretch(0.0), 1.5);
  EXPECT_NEAR(greyStretch(25.0), 1.146447, 1e-6);
  EXPECT_NEAR(greyStretch(100.0), 1.000015, 1e-6);
}

TEST(CielabTest, TheQuickCurveIsTheCurve) {
  // A cube root above the knee 0.008856 (0.125 to 0.5, 0.2 to 0.5848035, 1 to 1), and
  // 7.787 t + 16/116 at and below it (0 to 0.1379310, 0.001 to 0.1457180, the knee to
  // 0.2068927); a ratio below 0 is read as 0 and one above 1 as 1.
  const struct {
    float ratio;
    double curve;
  } cases[] = {
      {0.125F, 0.5},       {0.2F, 0.5848035},  {1.0F, 1.0},       {0.05F, 0.3684031},
      {0.0089F, 0.2072351}, {0.0F, 0.1379310}, {0.001F, 0.1457180}, {0.008856F, 0.2068927},
      {-0.1F, 0.1379310},  {1.5F, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(quickLabCurve(c.ratio), c.curve, 2e-6) << c.ratio;
  }
}

}  // namespace
