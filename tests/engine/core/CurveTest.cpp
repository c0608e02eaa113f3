/*
 * Pins down how a curve evaluates: zero without keys, held at the end values outside them, and a
 * cubic shaped by tangents in between.
 */
#include <gtest/gtest.h>

#include "engine/core/Curve.h"

using namespace engine;

TEST(Curve, EmptyCurveIsZero) { EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f); }

TEST(Curve, ClampsOutsideItsKeys) {
    // The value climbs from 1 to 3 over 0.6 of time, so t = 0.5, halfway along, gives 2.
    const Curve c = Curve::Linear(0.2f, 1.0f, 0.8f, 3.0f);
    struct Case { float t, expected; };
    for (Case k : {Case{-5.0f, 1.0f}, Case{0.2f, 1.0f}, Case{0.5f, 2.0f}, Case{0.8f, 3.0f}, Case{9.0f, 3.0f}})
        EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "t=" << k.t;
}

TEST(Curve, LinearIsExactlyStraight) {
    const Curve c = Curve::Linear(0, 0, 1, 1);
    // A step of 0.125 is exact in binary, so the loop does reach t = 1.
    for (float t = 0; t <= 1.0f; t += 0.125f) EXPECT_NEAR(c.Evaluate(t), t, 1e-5f);
}

TEST(Curve, FlatTangentsGiveSmoothStep) {
    const Curve c = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
    // At s = 0.25 this is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-5f); // 3s^2 - 2s^3
    EXPECT_LT(c.Evaluate(0.1f), 0.1f);
}

TEST(Curve, TangentsAreSlopesPerUnitTime) {
    // The same shape stretched over 2 s with halved slopes must match point for point.
    Curve unit({{0, 0, 0, 2}, {1, 1, 0, 0}});
    // A slope of 1 over 2 s and a slope of 2 over 1 s both amount to 2 across the segment.
    Curve stretched({{0, 0, 0, 1}, {2, 1, 0, 0}});
    for (float s = 0; s <= 1.0f; s += 0.1f) EXPECT_NEAR(unit.Evaluate(s), stretched.Evaluate(2 * s), 1e-5f);
}

TEST(Curve, KeysAreKeptSortedAndReplacedAtTheSameTime) {
    Curve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
    c.AddKey({0.5f, 5, 0, 0});
    c.AddKey({0.5f, 7, 0, 0});
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_EQ(c.Keys()[1].value, 7.0f);
    EXPECT_NEAR(c.Evaluate(0.5f), 7.0f, 1e-6f);
    EXPECT_NEAR(Curve::Constant(4).Evaluate(-1), 4.0f, 1e-6f);
}
