/*
 * Checks the easing curves as plain functions of t, by exact values, by their end points and by
 * overshoot.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

// InOutCubic shows both halves: 4 * 0.25^3 = 0.0625 at a quarter, and 1 - 4 * 0.25^3 = 0.9375 at
// three quarters.
TEST(Ease, KeyPoints) {
    struct Case {
        EEase ease;
        float t, expected;
    };
    const Case cases[] = {
        {EEase::Linear, 0.25f, 0.25f},      {EEase::InSine, 0.5f, 0.29289322f},
        {EEase::OutSine, 0.5f, 0.70710678f}, {EEase::InOutSine, 0.5f, 0.5f},
        {EEase::InOutSine, 0.25f, 0.14644661f}, {EEase::InQuad, 0.5f, 0.25f},
        {EEase::OutQuad, 0.5f, 0.75f},       {EEase::InCubic, 0.5f, 0.125f},
        {EEase::OutCubic, 0.5f, 0.875f},     {EEase::InOutCubic, 0.25f, 0.0625f},
        {EEase::InOutCubic, 0.5f, 0.5f},     {EEase::InOutCubic, 0.75f, 0.9375f},
        {EEase::OutBounce, 1.0f, 1.0f},      {EEase::OutElastic, 1.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Ease(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
}

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClamps) {
    // Walks the enum by number, so an ease placed after OutElastic would not be tested.
    for (int e = 0; e <= int(EEase::OutElastic); ++e) {
        const EEase ease = EEase(e);
        EXPECT_NEAR(Ease(ease, 0), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(Ease(ease, 1), 1.0f, 1e-5f) << e;
        EXPECT_NEAR(Ease(ease, -3), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(Ease(ease, 7), 1.0f, 1e-5f) << e;
    }
}

// Only t is clamped; the result may leave the range 0 to 1.
TEST(Ease, BackOvershoots) {
    EXPECT_LT(Ease(EEase::InBack, 0.2f), 0.0f);
    EXPECT_GT(Ease(EEase::OutBack, 0.8f), 1.0f);
}
