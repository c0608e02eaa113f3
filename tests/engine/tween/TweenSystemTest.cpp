/*
 * Checks single tweens from creation to their end. A tween is made by the system, set up through
 * chained calls on its handle, advanced by world frames, and ends by completing or by being
 * killed. Handles are weak, so the tests keep using them after the tween is gone. Many cases are
 * about lifetime: a tween must stop with its owner or target node, and callbacks may kill or
 * create tweens while the system is updating.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

// Compares each axis by itself, so the tolerance is per axis, not a distance.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TweenFixture : ::testing::Test {
    World world;
    // The system belongs to the world above it, and the scene and node below are also made from
    // that world.
    TweenSystem& tweens = TweenSystem::Of(world);
    Scene& scene = world.Scenes().CreateScene("Test");
    Node* node = scene.CreateRoot("Item");
};

// Its counter lives inside the component, so a call that came after the destruction would write to
// freed memory.
struct Owner : Component {
    int calls = 0;
};

} // namespace

TEST_F(TweenFixture, AnOwnedTweenDiesSilentlyWithItsOwner) {
    auto* gone = node->AddComponent<Owner>();
    auto* kept = scene.CreateRoot("Kept")->AddComponent<Owner>();
    bool goneCalled = false;
    bool goneCompleted = false;
    TweenHandle goneCall = tweens.DelayedCall(0.1f, [&] { goneCalled = true; }).SetOwner(*gone);
    goneCall.OnComplete([&] { goneCompleted = true; });
    tweens.DelayedCall(0.1f, [kept] { ++kept->calls; }).SetOwner(*kept);
    world.Frame(kDt);
    // One frame has passed, about 0.017 s of the 0.1 s delay, so the call has not run yet.
    gone->Destroy(); // while its call is pending
    // Twelve frames are 0.2 s, well past the moment when both calls were due.
    for (int i = 0; i < 12; ++i) world.Frame(kDt);
    EXPECT_FALSE(goneCalled);
    EXPECT_FALSE(goneCompleted) << "killed, not completed";
    EXPECT_FALSE(goneCall.IsActive());
    // The same wait lets the living owner's call run, which shows that the other one was stopped
    // by its owner's end and not by timing.
    EXPECT_EQ(kept->calls, 1);
}

TEST_F(TweenFixture, FloatTweenFollowsItsEaseAndCompletesOnce) {
    std::vector<float> values;
    int completions = 0;
    TweenHandle h = tweens.Float(0, 10, 1.0f, [&](float v) { values.push_back(v); })
                        .SetEase(EEase::Linear)
                        .OnComplete([&] { ++completions; });
    world.Advance(0.5f, kDt);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 5.0f, 1e-3f);
    EXPECT_TRUE(h.IsActive());
    world.Advance(0.5f, kDt);
    EXPECT_NEAR(values.back(), 10.0f, 1e-5f);
    // One update per frame and none at creation: 60 frames give 60 values.
    EXPECT_EQ(values.size(), 60u);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    // A second more, to show that a finished tween neither updates nor completes again.
    world.Advance(1.0f, kDt);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, NodeTweensReadTheirStartWhenTheyStart) {
    node->SetPosition({1, 0, 0});
    tweens.Move(*node, {3, 0, 0}, 1.0f).SetEase(EEase::Linear).SetDelay(0.5f);
    node->SetPosition({2, 0, 0}); // moved before the delay ends: the tween starts from here
    world.Advance(1.0f, kDt);
    // The delay ends at 0.5 s, so the tween is half done at 1 s: halfway from 2 to 3 is 2.5. A
    // start read at creation would give 2.
    ExpectNear(node->Position(), {2.5f, 0, 0});
    world.Advance(0.5f, kDt);
    ExpectNear(node->Position(), {3, 0, 0});
}

TEST_F(TweenFixture, TransformTweensReachTheirTargets) {
    Node* parent = scene.CreateRoot("Parent");
    parent->SetPosition({10, 0, 0});
    Node* child = parent->CreateChild("Child");
    tweens.MoveLocal(*child, {0, 2, 0}, 0.5f);
    tweens.Scale(*child, Vec3{0.5f}, 0.5f).SetEase(EEase::InOutCubic);
    tweens.Rotate(*node, math::Euler(0, 90, 0), 0.5f);
    world.Advance(0.5f, kDt);
    // The local target (0, 2, 0) is added to the parent's (10, 0, 0). The scale runs on the same
    // node at the same time and must not disturb the move.
    ExpectNear(child->Position(), {10, 2, 0});
    ExpectNear(child->LocalScale(), Vec3{0.5f});
    // A yaw of 90 degrees turns the forward axis onto +x.
    ExpectNear(node->Forward(), {1, 0, 0});
}

TEST_F(TweenFixture, ValueTweensForVectorsAndColours) {
    Vec3 v{0};
    Color c;
    tweens.Vector({0, 0, 0}, {2, 4, 6}, 1.0f, [&](const Vec3& x) { v = x; }).SetEase(EEase::Linear);
    tweens.ColorTo(Color::White(), Color(0, 0, 0, 0), 1.0f, [&](const Color& x) { c = x; }).SetEase(EEase::Linear);
    // Halfway through a linear tween every component is the mean of its two ends, alpha included.
    world.Advance(0.5f, kDt);
    ExpectNear(v, {1, 2, 3});
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
}

TEST_F(TweenFixture, PathTweenPassesThroughTheLiftedMidpoint) {
    const Vec3 start{0, 0, 0}, end{4, 0, 0}, mid{2, 3, 0};
    const Vec3 points[] = {start, mid, end};
    // Starts below the path, so it can only reach 3 through the update callback.
    float highest = -1;
    tweens.Path(*node, points, 1.0f, EPathSpace::World, 10)
        .SetEase(EEase::Linear)
        .OnUpdate([&] { highest = std::max(highest, node->Position().y); });
    world.Advance(1.0f, kDt);
    ExpectNear(node->Position(), end);
    // Frames need not land exactly on the middle point, so the peak has a tolerance, which also
    // limits how far the curve may rise above it.
    EXPECT_NEAR(highest, 3.0f, 0.05f);
}

TEST_F(TweenFixture, LocalPathFollowsAMovingParent) {
    Node* car = scene.CreateRoot("Car");
    Node* item = car->CreateChild("Item");
    const Vec3 points[] = {{0, 0, 0}, {0.5f, 1, 0}, {1, 0, 0}};
    tweens.Path(*item, points, 1.0f, EPathSpace::Local, 10).SetEase(EEase::OutCubic);
    world.Advance(0.5f, kDt);
    // Moves the parent halfway through. The local end point (1, 0, 0) must then come out at (1, 0,
    // 20) in the world.
    car->SetPosition({0, 0, 20});
    world.Advance(0.5f, kDt);
    ExpectNear(item->Position(), {1, 0, 20});
}

TEST_F(TweenFixture, DelayedCallsRunOnTheirClockWhileTimeScaleIsZero) {
    // Stops the scaled clock only; Advance still moves real time.
    world.GetTime().SetTimeScale(0);
    int real = 0, scaled = 0;
    tweens.DelayedCall(1.0f, [&] { ++real; }, ETimeMode::Real);
    tweens.DelayedCall(1.0f, [&] { ++scaled; }, ETimeMode::Scaled);
    float tweened = 0;
    tweens.Float(0, 1, 0.5f, [&](float v) { tweened = v; }).SetRealTime();
    world.Advance(2.0f, kDt);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(tweened, 1.0f, 1e-5f);
    world.GetTime().SetTimeScale(1);
    // The scaled call gained nothing during the stop, so it needs its full second from here.
    world.Advance(1.0f, kDt);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenFixture, RepeatingDelayedCallFiresEveryPeriod) {
    int fired = 0;
    // Each loop waits the period again and then calls, so one second at 0.25 s gives 4 calls,
    // until the handle is killed.
    TweenHandle h = tweens.DelayedCall(0.25f, [&] { ++fired; }, ETimeMode::Real).SetLoops(-1);
    world.Advance(1.0f, kDt);
    EXPECT_EQ(fired, 4);
    h.Kill();
    world.Advance(1.0f, kDt);
    EXPECT_EQ(fired, 4);
}

TEST_F(TweenFixture, KillTweensOfATargetStopsOnlyThoseAndNeverCallsBack) {
    Node* other = scene.CreateRoot("Other");
    int callbacks = 0;
    // Only its address is used, as a key to find the tween by.
    int tag = 0;
    tweens.Move(*node, {5, 0, 0}, 1).OnComplete([&] { ++callbacks; }).OnUpdate([&] { ++callbacks; });
    tweens.DelayedCall(0.5f, [&] { ++callbacks; }).SetTarget(node);
    tweens.Float(0, 1, 1, [&](float) { ++callbacks; }).SetTarget(&tag);
    TweenHandle survivor = tweens.Move(*other, {5, 0, 0}, 1);
    // The move has its node as target without being told, and the delayed call was given it, so
    // two are killed. The tween tagged otherwise and the move of the other node are left alone.
    EXPECT_EQ(tweens.KillTweensOf(node), 2);
    EXPECT_EQ(tweens.KillTweensOf(&tag), 1);
    world.Advance(2.0f, kDt);
    EXPECT_EQ(callbacks, 0);
    ExpectNear(node->Position(), {0, 0, 0});
    ExpectNear(other->Position(), {5, 0, 0});
    // Inactive because it ran to its end, as the position above shows.
    EXPECT_FALSE(survivor.IsActive());
}

TEST_F(TweenFixture, HandlesAreWeak) {
    TweenHandle h = tweens.Float(0, 1, 0.1f, [](float) {});
    TweenHandle copy = h;
    world.Advance(0.2f, kDt);
    EXPECT_FALSE(copy.IsActive());
    // The slot is reused by the next tween; the stale handle must not reach it.
    TweenHandle fresh = tweens.Float(0, 1, 1.0f, [](float) {});
    // Both calls go through the old handle and must do nothing, even if the new tween sits in the
    // same slot; the differing ids tell them apart.
    h.Kill();
    h.SetEase(EEase::InCubic);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_NE(fresh.Id(), h.Id());
    // A default handle refers to no tween, and killing it is allowed.
    TweenHandle empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenFixture, CallbacksMayKillAndCreateTweens) {
    int secondDone = 0, victimCalls = 0;
    TweenHandle victim = tweens.Float(0, 1, 1, [&](float) { ++victimCalls; });
    tweens.Float(0, 1, 0.1f, [](float) {}).OnComplete([&] {
        victim.Kill();
        // Many new tweens force storage growth while a callback runs.
        for (int i = 0; i < 600; ++i) tweens.Float(0, 1, 0.2f, [](float) {});
        tweens.Move(*node, {1, 0, 0}, 0.1f).OnComplete([&] { ++secondDone; });
    });
    // Declared first so that the lambda can capture it; it is assigned before the first frame
    // calls the update.
    TweenHandle self;
    self = tweens.Float(0, 1, 1, [&](float v) {
        if (v > 0.2f) self.Kill(); // killing itself from its own update
    });
    const int before = victimCalls;
    world.Advance(0.5f, kDt);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FALSE(self.IsActive());
    // The victim dies when the 0.1 s tween completes, after 6 frames; the seventh allows for
    // rounding.
    EXPECT_LE(victimCalls, before + 7);
    ExpectNear(node->Position(), {1, 0, 0});
    world.Advance(1.0f, kDt);
    // The longest tween made in the callback lasts 0.2 s, so after 1.5 s in total nothing may be
    // left.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Destroying the parent must also end tweens on its child. The second tween reaches the child only
// through its lambda, so SetTarget is what ties it to the node.
TEST_F(TweenFixture, DestroyedNodeKillsItsTweens) {
    Node* doomed = scene.CreateRoot("Doomed");
    Node* child = doomed->CreateChild("Child");
    int completions = 0;
    tweens.Move(*child, {1, 1, 1}, 1).OnComplete([&] { ++completions; });
    tweens.Float(0, 1, 1, [&](float) { child->SetLocalScale(Vec3{2}); }).SetTarget(child);
    world.Frame(kDt);
    doomed->Destroy();
    world.Frame(kDt);
    world.Advance(2.0f, kDt); // would touch freed memory if the tweens lived on
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, InfiniteIncrementalSpinAddsATurnEachLoop) {
    float angle = 0;
    const Quat start = node->LocalRotation();
    // A full turn ends in the orientation where it began, so the tween has to follow the angle;
    // blending between the two orientations would not move at all.
    tweens.RotateBy(*node, {0, 360, 0}, 1.0f).SetEase(EEase::Linear).SetLoops(-1, ELoopType::Incremental);
    world.Advance(2.25f, kDt);
    angle = math::SignedAngle(start * math::Forward, node->Forward(), math::Up);
    // After 2.25 turns the node stands a quarter turn from its start.
    EXPECT_NEAR(angle, 90.0f, 1.0f);
    world.Advance(0.25f, kDt);
    angle = math::SignedAngle(math::Forward, node->Forward(), math::Up);
    // At half a turn the signed angle may come out as 180 or -180, so only its size is checked.
    EXPECT_NEAR(std::fabs(angle), 180.0f, 1.0f);
}

TEST_F(TweenFixture, FiniteLoopsRestartAndYoyo) {
    struct Case {
        ELoopType type;
        float at;
        float expected;
    };
    // With loops of 1 s, Restart at 1.5 s is at 0.5; Yoyo at 1.25 s runs back and is at 1 - 0.25 =
    // 0.75; Incremental at 1.5 s is at 1 + 0.5. The third Yoyo loop runs forward again and ends at
    // 1, and a finished Restart keeps its end value.
    for (Case c : {Case{ELoopType::Restart, 1.5f, 0.5f}, Case{ELoopType::Yoyo, 1.25f, 0.75f},
                   Case{ELoopType::Incremental, 1.5f, 1.5f}, Case{ELoopType::Yoyo, 3.0f, 1.0f},
                   Case{ELoopType::Restart, 5.0f, 1.0f}}) {
        World w;
        TweenSystem& t = TweenSystem::Of(w);
        float value = -1;
        int steps = 0;
        t.Float(0, 1, 1, [&](float v) { value = v; })
            .SetEase(EEase::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; });
        w.Advance(c.at, kDt);
        EXPECT_NEAR(value, c.expected, 2e-2f) << int(c.type) << " at " << c.at;
        // The step count is final only once all three loops are over; the last loop counts as a
        // step as well.
        if (c.at >= 3) {
            EXPECT_EQ(steps, 3);
        }
    }
}

TEST_F(TweenFixture, CompleteJumpsToTheEnd) {
    int done = 0;
    TweenHandle h = tweens.Move(*node, {0, 4, 0}, 3).OnComplete([&] { ++done; });
    world.Frame(kDt);
    // Applies the end value and runs the completion callback inside this call, without waiting for
    // a frame.
    h.Complete();
    ExpectNear(node->Position(), {0, 4, 0});
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.IsActive());
    TweenHandle k = tweens.Move(*node, {0, 0, 0}, 3).OnComplete([&] { ++done; });
    // With true, Kill finishes the tween first, so its callback still runs, here before the tween
    // has seen a single frame.
    k.Kill(true);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenFixture, FixedUpdateTweensAdvanceInThePhysicsStep) {
    float v = 0;
    tweens.Float(0, 1, 0.1f, [&](float x) { v = x; }).SetEase(EEase::Linear).SetFixedUpdate();
    world.Frame(0.04f); // two fixed steps
    // Two steps of 0.02 s cover 0.04 s of the 0.1 s tween, which is 0.4 of the way.
    EXPECT_NEAR(v, 0.4f, 1e-3f);
}

TEST_F(TweenFixture, PausedTweensHold) {
    float v = 0;
    TweenHandle h = tweens.Float(0, 1, 1, [&](float x) { v = x; }).SetEase(EEase::Linear);
    world.Advance(0.5f, kDt);
    h.Pause();
    // Paused time is not made up later: the value holds at 0.5, and the tween still needs its
    // other half second after Play.
    world.Advance(1.0f, kDt);
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    h.Play();
    world.Advance(0.5f, kDt);
    EXPECT_NEAR(v, 1.0f, 1e-5f);
}
