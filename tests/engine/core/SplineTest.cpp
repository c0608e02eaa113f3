/*
 * Checks splines through their length, points and direction, in both Catmull-Rom and Bezier modes.
 * Point takes a fraction of the whole arc length, clamped to 0..1, whereas PointOnSegment takes a
 * segment index and that segment's own parameter. Changing the points must also refresh the
 * lengths that Point relies on.
 */
#include <gtest/gtest.h>

#include "engine/core/Spline.h"

using namespace engine;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Spline, DegenerateSplines) {
    EXPECT_EQ(Spline().Length(), 0.0f);
    ExpectNear(Spline().Point(0.5f), Vec3{0});
    Spline one({{1, 2, 3}});
    EXPECT_EQ(one.Length(), 0.0f);
    ExpectNear(one.Point(0.7f), {1, 2, 3});
}

TEST(Spline, CollinearCatmullRomIsTheStraightLine) {
    // The segments are 1 and 3 long, so the joint at x = 1 lies at t = 1/4 of the length, not at
    // 1/2 as equal shares per segment would give.
    Spline s({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    EXPECT_NEAR(s.Length(), 4.0f, 1e-3f);
    struct Case { float t; Vec3 expected; };
    for (Case c : {Case{0, {0, 0, 0}}, Case{0.25f, {1, 0, 0}}, Case{0.5f, {2, 0, 0}}, Case{1, {4, 0, 0}},
                   Case{-1, {0, 0, 0}}, Case{2, {4, 0, 0}}})
        ExpectNear(s.Point(c.t), c.expected, 2e-2f);
}

TEST(Spline, CatmullRomPassesThroughEveryPoint) {
    Spline s({{0, 0, 0}, {1, 2, 0}, {3, 0, 1}, {4, 1, 1}});
    // Four points make three segments, each starting at its own point. The last point is reached
    // only as the end of segment 2, hence the separate check below.
    for (int seg = 0; seg < 3; ++seg) ExpectNear(s.PointOnSegment(seg, 0), s.Points()[size_t(seg)], 1e-5f);
    ExpectNear(s.PointOnSegment(2, 1), {4, 1, 1}, 1e-5f);
    ExpectNear(s.Point(0), {0, 0, 0});
    ExpectNear(s.Point(1), {4, 1, 1});
}

TEST(Spline, PointIsParameterisedByArcLength) {
    // A short first segment and a long second one: t = 0.5 must land in the second.
    Spline s({{0, 0, 0}, {1, 0, 0}, {1, 9, 0}}, ESplineMode::CatmullRom, 64);
    const float len = s.Length();
    const float eps = len / 100;
    float walked = 0;
    Vec3 prev = s.Point(0);
    for (int i = 1; i <= 100; ++i) {
        const Vec3 p = s.Point(float(i) / 100);
        // Adds up straight chords, which cut corners slightly, so the sum is compared with the
        // length to within one per cent.
        walked += glm::length(p - prev);
        EXPECT_NEAR(glm::length(p - prev), len / 100, eps) << "step " << i;
        prev = p;
    }
    EXPECT_NEAR(walked, len, len * 0.01f);
}

TEST(Spline, BezierQuarterCircleLength) {
    // Standard cubic approximation of a quarter circle of radius 1.
    const float k = 0.5522847f;
    Spline s({{1, 0, 0}, {1, k, 0}, {k, 1, 0}, {0, 1, 0}}, ESplineMode::Bezier, 64);
    EXPECT_EQ(s.SegmentCount(), 1);
    EXPECT_NEAR(s.Length(), math::Pi / 2, 2e-3f);
    const Vec3 mid = s.Point(0.5f);
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-3f);
    // The control points mirror each other across x = y, so the halfway point must lie on that
    // diagonal.
    EXPECT_NEAR(mid.x, mid.y, 1e-3f);
    ExpectNear(s.Direction(0), {0, 1, 0}, 1e-2f);
}

TEST(Spline, EditsRebuildTheLengthTable) {
    Spline s({{0, 0, 0}, {2, 0, 0}});
    EXPECT_NEAR(s.Length(), 2.0f, 1e-4f);
    s.SetPoints({{0, 0, 0}, {0, 0, 5}});
    EXPECT_NEAR(s.Length(), 5.0f, 1e-4f);
    ExpectNear(s.Point(0.2f), {0, 0, 1});
}

TEST(Spline, AssignedPointsReplaceTheOldOnesInTheSameStorage) {
    Spline s({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_NEAR(s.Length(), 3.0f, 1e-4f);
    const Vec3* storage = s.Points().data();
    const Vec3 shorter[] = {{0, 0, 0}, {0, 4, 0}};
    // Two points fit in the room already held for four, so the storage address must not change.
    // The length is measured anew: 4, with t = 0.5 at y = 2.
    s.AssignPoints(shorter);
    EXPECT_EQ(s.Points().data(), storage);
    ASSERT_EQ(s.Points().size(), 2u);
    EXPECT_NEAR(s.Length(), 4.0f, 1e-4f);
    ExpectNear(s.Point(0.5f), {0, 2, 0});
}
