/*
 * Checks the drill car's movement without the car around it: how the stick builds up speed, how a
 * release becomes a coast, what cuts the coast short, and how height and facing follow. The tests
 * go on changing the data record after the component is built, and the component picks up the new
 * rates and flags. A held stick acts within the call, while a coast advances only as world frames
 * run, so the coast tests count frames of a sixtieth of a second to land just before or after an
 * expected moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/vehicle/car/DrillCarMovementComponent.h"
#include "tests/game/vehicle/VehicleTestSupport.h"

using namespace engine;
using namespace game;
using namespace game::vehicle_test;

namespace {

class DrillCarMovement : public ::testing::Test, protected MotionWorld {
protected:
    ScriptedInput input;
    Rigidbody* rb = nullptr;
    DrillCarMovementComponentData data;
    std::unique_ptr<DrillCarMovementComponent> movement;
    std::vector<bool> changes;

    void SetUp() override {
        rb = Body(Vec3{0, 0, 0}, false);
        data.Rigidbody = rb;
        data.InputController = &input;
        data.Speed = 8;
        data.RotateSpeed = 10;
        movement = std::make_unique<DrillCarMovementComponent>(data);
        // Subscribed before the component is enabled, so no change of state can slip by
        // unrecorded.
        movement->OnMoveStateChanged.Add([this](bool moving) { changes.push_back(moving); });
        movement->SetEnabled(true);
        // Gives the world a frame length of 1/60 s, which the tests that hold the stick without
        // running a frame rely on.
        world.Frame(kFrame);
    }
    // Disposes of the component while the input and the world it works with still exist; the world
    // belongs to a base class and goes last.
    void TearDown() override {
        movement->Dispose();
        movement.reset();
    }
    // Drives for a few frames at full deflection along +x, then lifts the finger.
    void DriveAndRelease(int frames = 30) {
        input.Down();
        for (int i = 0; i < frames; ++i) {
            input.Hold(Vec2{1, 0});
            world.Frame(kFrame);
        }
        // Drops the changes from the drive itself, so the list holds only what the release and the
        // coast bring about.
        changes.clear();
        input.Up();
    }
    float Speed() const { return glm::length(movement->Velocity()); }
};

// The expected speed is the target times rate x dt, with that factor capped at 1. At rate 1 it is
// 8 x 1/60 = 0.133, and at rate 500 the factor 8.33 is capped, which gives 8.
struct AccelerationCase {
    Vec2 stick;
    float rate;
    float expectedX;
};

TEST_F(DrillCarMovement, FirstFrameAccelerationScalesWithTheStick) {
    const AccelerationCase cases[] = {
        {{1, 0}, 1, 8.0f / 60.0f},   // full deflection aims at 8
        {{0.5f, 0}, 1, 4.0f / 60.0f}, // half deflection aims at 4
        {{1, 0}, 60, 8.0f},          // rate x dt = 1: there in one frame
        {{1, 0}, 500, 8.0f},         // clamped
    };
    for (const auto& c : cases) {
        // Each row has to start from rest, since its expected value is counted from zero and not
        // from the speed the row before reached.
        movement->KillMovement();
        data.AccelerationRate = c.rate;
        input.Hold(Vec2{0, 0}); // back to idle
        input.Hold(c.stick);
        EXPECT_NEAR(movement->Velocity().x, c.expectedX, 1e-4f) << "rate " << c.rate << " stick " << c.stick.x;
        EXPECT_EQ(movement->Velocity().y, 0.0f);
    }
}

TEST_F(DrillCarMovement, SpeedPercentSlowsTheTarget) {
    // Rate 60 times 1/60 s is 1, so a single hold reaches the target and the check sees the slowed
    // target itself, 8 x 0.3 = 2.4.
    data.AccelerationRate = 60;
    data.SpeedPercent = 0.3f;
    input.Hold(Vec2{1, 0});
    EXPECT_NEAR(movement->Velocity().x, 8 * 0.3f, 1e-4f);
}

TEST_F(DrillCarMovement, CoastOutsideAZoneStopsTheAnimationHalfwayAndTheCarAtTheEnd) {
    // Half of this is 0.125 s, so the notification falls between frame 7 (0.117 s) and frame 9
    // (0.15 s). The end falls between frame 14 (0.233 s) and frame 16 (0.267 s).
    data.VelocityStopDuration = 0.25f;
    DriveAndRelease();
    const float start = Speed();
    ASSERT_GT(start, 1.0f);
    Frames(7); // 0.117 s
    EXPECT_TRUE(changes.empty());
    Frames(2); // 0.15 s: past the half-time notification
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_TRUE(movement->IsMoving()); // still coasting
    EXPECT_GT(Speed(), 0.0f);
    EXPECT_LT(Speed(), start);
    Frames(5); // 0.233 s
    EXPECT_TRUE(movement->IsMoving());
    Frames(2); // 0.267 s
    EXPECT_FALSE(movement->IsMoving());
    EXPECT_EQ(Speed(), 0.0f);
    EXPECT_EQ(changes, std::vector<bool>{false}); // the end of the coast raises nothing more
}

TEST_F(DrillCarMovement, ReleaseWhileDrillingStopsAtTheFirstStep) {
    DriveAndRelease();
    data.IsTouchingPlatform = true;
    world.Frame(kFrame);
    EXPECT_EQ(Speed(), 0.0f);
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_TRUE(movement->IsMoving()); // held at its height until the next touch
    // KillTweensOf returns how many tweens it ended, so 0 means none was left. The coast is looked
    // up by the body's node and the notification by the data record, hence two checks.
    EXPECT_EQ(tweens->KillTweensOf(&rb->GetNode()), 0);
    EXPECT_EQ(tweens->KillTweensOf(&data), 0); // the half-time notification went with it
    Frames(30);
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(DrillCarMovement, SlidingIntoAZoneCutsTheCoastHalfASecondLater) {
    // The half-time notification of this coast would come only after 1.5 s, so the change seen at
    // about 0.52 s must come from the cut.
    data.VelocityStopDuration = 3.0f; // a long coast, so only the cut can end it early
    DriveAndRelease();
    Frames(6);
    data.IsInTriggerZone = true;
    world.Frame(kFrame); // this step schedules the cut; the coast goes on easing meanwhile
    const float entering = Speed();
    Frames(27); // 0.45 s after entering
    EXPECT_GT(Speed(), 0.0f);
    EXPECT_LT(Speed(), entering);
    EXPECT_TRUE(changes.empty());
    Frames(4); // 0.52 s
    EXPECT_EQ(Speed(), 0.0f);
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(DrillCarMovement, ReleaseInsideAZoneCoastsForHalfASecond) {
    data.VelocityStopDuration = 3.0f;
    // Set before the release, so the coast lasts 0.5 s from the start in place of the 3 s above,
    // and its notification comes at 0.25 s, between frames 14 and 16.
    data.IsInTriggerZone = true;
    DriveAndRelease();
    Frames(14);
    EXPECT_TRUE(changes.empty());
    Frames(2); // 0.267 s: half of 0.5
    EXPECT_EQ(changes, std::vector<bool>{false});
    Frames(15); // 0.517 s
    EXPECT_FALSE(movement->IsMoving());
}

TEST_F(DrillCarMovement, GroundMagnetClosesNineEightTimesDtOfTheGapPerHeldFrame) {
    Ground(-3.0f);
    // No frame runs after the ground is placed, so its position is passed to the physics world by
    // hand before the movement looks for it.
    physics->SyncTransforms();
    input.Down();
    ASSERT_EQ(movement->TargetYPosition(), 0.0f);
    input.Hold(Vec2{0, 1});
    EXPECT_NEAR(movement->TargetYPosition(), -3.0f * 9.8f / 60.0f, 1e-4f);
    EXPECT_NEAR(9.8f / 60.0f, 0.163f, 0.001f);
    input.Hold(Vec2{0, 1});
    // Each hold leaves 1 - k = 0.837 of the gap. From 0 towards -3 the target is -0.49 after one
    // hold and about -0.90 after two.
    const float k = 9.8f / 60.0f;
    EXPECT_NEAR(movement->TargetYPosition(), -3.0f * (1 - (1 - k) * (1 - k)), 1e-4f);
}

TEST_F(DrillCarMovement, NoGroundLeavesTheTargetHeight) {
    input.Down();
    input.Hold(Vec2{0, 1});
    EXPECT_EQ(movement->TargetYPosition(), 0.0f);
}

TEST_F(DrillCarMovement, TouchDuringACoastKillsItAndRebasesTheHeight) {
    DriveAndRelease();
    Frames(3);
    const float coasting = Speed();
    ASSERT_GT(coasting, 0.0f);
    // Lifts the body away from the old target height of 0, so the 2 read after the touch can only
    // come from the body's present position.
    rb->GetNode().SetPosition(Vec3{rb->Position().x, 2.0f, 0});
    input.Down();
    EXPECT_EQ(movement->TargetYPosition(), 2.0f);
    EXPECT_EQ(tweens->KillTweensOf(&rb->GetNode()), 0);
    Frames(5);
    EXPECT_NEAR(Speed(), coasting, 1e-5f); // nothing eases it any more
}

TEST_F(DrillCarMovement, TurnsByALinearBlendClampedToOne) {
    input.Hold(Vec2{1, 0});
    const float t = 10.0f * kFrame;
    // nlerp from identity to 90 degrees about y, by t
    const Quat target = math::LookRotation(Vec3{1, 0, 0});
    // With t = 1/6 the blend turns about 14.1 degrees, where a spherical one would turn 15. The
    // tolerance of 0.05 is tight enough to tell them apart.
    const Quat expected = glm::normalize(Quat{1 + (target.w - 1) * t, target.x * t, target.y * t, target.z * t});
    EXPECT_NEAR(AngleDegrees(movement->TargetRotation(), expected), 0.0f, 0.05f);

    // Now t would be about 16.7; capped at 1 it lands on the target instead of shooting past it.
    data.RotateSpeed = 1000;
    input.Hold(Vec2{1, 0});
    EXPECT_NEAR(AngleDegrees(movement->TargetRotation(), target), 0.0f, 0.05f);
}

TEST_F(DrillCarMovement, DisabledIgnoresInput) {
    movement->SetEnabled(false);
    input.Down();
    input.Hold(Vec2{1, 0});
    input.Up();
    EXPECT_FALSE(movement->IsMoving());
    // A release normally starts a coast, so having no active tween shows that the release was
    // ignored as well.
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

} // namespace
