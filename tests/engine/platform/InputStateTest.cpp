/*
 * Feeds pointer and key calls to InputState and checks what outlives a frame: BeginFrame drops the
 * events and the pressed state of keys, while pointers that are down and held keys carry over.
 */
#include <gtest/gtest.h>

#include "engine/platform/InputState.h"

using namespace engine;

TEST(InputState, PointersKeepOrderAndEventsLastOneFrame) {
    InputState in;
    in.PointerDown(1, {10, 10});
    in.PointerDown(0, {50, 50});
    in.PointerMove(1, {12, 10});
    in.PointerMove(1, {12, 10}); // no change: no event
    // Two downs and one real move.
    ASSERT_EQ(in.Events().size(), 3u);
    EXPECT_EQ(in.Primary()->id, 1); // down longest
    in.BeginFrame();
    EXPECT_TRUE(in.Events().empty());
    EXPECT_EQ(in.Pointers().size(), 2u);
    in.PointerUp(1, {12, 10});
    // With pointer 1 gone, the remaining one takes over as primary.
    EXPECT_EQ(in.Primary()->id, 0);
    EXPECT_EQ(in.Events().back().phase, EPointerPhase::Up);
    in.PointerUp(7, {0, 0}); // never down: ignored
    EXPECT_EQ(in.Events().size(), 1u);
}

TEST(InputState, FocusLossCancelsPointersAndKeys) {
    InputState in;
    in.PointerDown(0, {1, 1});
    in.KeyDown(EKey::W);
    in.CancelPointers();
    EXPECT_TRUE(in.Pointers().empty());
    // A cancel leaves an event too, with a phase that sets it apart from a normal release.
    EXPECT_EQ(in.Events().back().phase, EPointerPhase::Cancel);
    EXPECT_FALSE(in.IsHeld(EKey::W));
}

TEST(InputState, KeyboardAxisIsNormalised) {
    InputState in;
    in.KeyDown(EKey::Up);
    in.KeyDown(EKey::D);
    EXPECT_TRUE(in.WasPressed(EKey::D));
    const Vec2 a = in.KeyboardAxis();
    EXPECT_NEAR(glm::length(a), 1.0f, 1e-5);
    EXPECT_GT(a.x, 0);
    EXPECT_GT(a.y, 0);
    in.BeginFrame();
    EXPECT_FALSE(in.WasPressed(EKey::D));
    EXPECT_TRUE(in.IsHeld(EKey::D));
    in.KeyDown(EKey::A); // left and right cancel
    // D is still held from the frame before, so x is 1 - 1 = 0 and Up alone remains.
    EXPECT_EQ(in.KeyboardAxis(), Vec2(0, 1));
}
