// Curves and gradients.
#include <gtest/gtest.h>

#include "engine/core/Curve.h"

using namespace engine;

// Checks evaluation at keys, between them and beyond the ends, against values worked out by hand.
TEST(CurveTest, InterpolatesBetweenKeysAndHoldsTheEnds) {
  const Curve line = Curve::Linear(0, 0, 1, 2);
  EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(5.0f), 2.0f);
  const Curve hop = Curve::Polyline({{0, 0}, {0.5f, 1}, {1, 0}});
  EXPECT_FLOAT_EQ(hop.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(hop.Evaluate(0.75f), 0.5f);
  EXPECT_FLOAT_EQ(hop.Evaluate(1.0f), 0.0f);
  const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  EXPECT_FLOAT_EQ(Curve().Evaluate(0.3f), 0.0f);
}

TEST(CurveTest, GradientsBlendColourAndAlphaSeparately) {
  // Alpha pairs hold the value first, then the time: alpha climbs from 0 to 1 by time 0.5, so 0.25
  // gives 0.5.
  const Gradient g({{Color{1, 0, 0, 1}, 0.0f}, {Color{0, 0, 1, 1}, 1.0f}}, {{0.0f, 0.0f}, {1.0f, 0.5f}});
  const Color mid = g.Evaluate(0.25f);
  EXPECT_FLOAT_EQ(mid.r, 0.75f);
  EXPECT_FLOAT_EQ(mid.b, 0.25f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  EXPECT_FLOAT_EQ(g.Evaluate(1.0f).a, 1.0f);
  // Fixed mode takes the next key's colour unblended: 0.25 is past black at 0, so white at 0.5
  // answers.
  const Gradient fixed({{Color::Black(), 0.0f}, {Color::White(), 0.5f}}, {}, Gradient::Mode::Fixed);
  EXPECT_EQ(fixed.Evaluate(0.25f), Color::White());
}
