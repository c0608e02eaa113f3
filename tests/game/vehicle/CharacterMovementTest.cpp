/*
 * Checks how a character's movement component turns stick input into the velocity and rotation of
 * a rigid body, and how freezing a body restores its constraints. The test character copies its
 * own fields into the movement data while it wakes, so the fixture fills those fields before it
 * activates the node. Tests then call StartPlay, feed stick vectors through the scripted input and
 * read the body straight after, because a held stick acts within the call and needs no frame. The
 * freeze test needs no character and works on the movement data alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/vehicle/character/BaseCharacter.h"
#include "game/vehicle/character/BaseAnimationComponent.h"
#include "game/vehicle/character/BasePlayerMovementComponent.h"
#include "game/vehicle/character/MovementComponentData.h"
#include "tests/game/vehicle/VehicleTestSupport.h"

using namespace engine;
using namespace game;
using namespace game::vehicle_test;

namespace {

using PlayerMovement = BasePlayerMovementComponent<BasePlayerMovementComponentData>;

// The stick figure's pairing: default movement, data made in VirtualAwake before the base.
class WalkingCharacter final
    : public BaseCharacter<PlayerMovement, BasePlayerMovementComponentData, BaseAnimationComponent> {
public:
    // Set this before the node is activated: VirtualAwake copies the pointer once, and a later
    // change here would not reach the movement data.
    IInputController* input = nullptr;
    BasePlayerMovementComponentData data;
    // The values handed to ProcessMoveStateChanged in order of arrival, so a test can check the
    // number of changes as well as the latest one.
    std::vector<bool> runningChanges;

protected:
    // Fills the data first, builds the movement from it and calls the base last, so the component
    // already exists when the base class does its own waking.
    void VirtualAwake() override {
        data.Rigidbody = rb;
        data.InputController = input;
        data.Speed = baseSpeed;
        data.RotateSpeed = baseRotationSpeed;
        movementComponent = std::make_unique<PlayerMovement>(data);
        BaseCharacter::VirtualAwake();
    }
    // Records the change and then passes it on, so the base class still reacts as it would without
    // the recording.
    void ProcessMoveStateChanged(bool isMoving) override {
        runningChanges.push_back(isMoving);
        BaseCharacter::ProcessMoveStateChanged(isMoving);
    }
};

class CharacterMovement : public ::testing::Test, protected MotionWorld {
protected:
    // Members are destroyed before base classes, so this input would go before the world held by
    // MotionWorld. TearDown therefore shuts the world down by hand while the input still exists.
    ScriptedInput input;
    Rigidbody* rb = nullptr;
    WalkingCharacter* character = nullptr;

    void SetUp() override {
        rb = Body(Vec3{0, 5, 0});
        Node* n = scene->CreateRoot("Figure");
        // Kept inactive while the component is added and filled. On an active node waking could
        // come before rb, input and the speeds are set.
        n->SetActive(false);
        character = n->AddComponent<WalkingCharacter>();
        character->rb = rb;
        character->input = &input;
        character->baseSpeed = 3;
        character->baseRotationSpeed = 10;
        n->SetActive(true); // Awake: movement built and subscribed, still disabled
        world.Frame(0.1f);  // the frame whose duration Rotate sees
    }
    void TearDown() override { world.Shutdown(); } // before `input` goes
    // Leaves out y, so falling speed does not count as movement.
    Vec3 Horizontal(const Vec3& v) const { return Vec3{v.x, 0, v.z}; }
};

// The same stick is held before and after StartPlay, so only the start can explain the difference.
TEST_F(CharacterMovement, NothingMovesBeforeStartPlay) {
    input.Hold(Vec2{0, 1});
    EXPECT_FALSE(character->MovementComponent()->IsMoving());
    EXPECT_TRUE(character->runningChanges.empty());
    character->StartPlay();
    input.Hold(Vec2{0, 1});
    EXPECT_TRUE(character->MovementComponent()->IsMoving());
}

TEST_F(CharacterMovement, DeadZoneIsATenthOfTheStick) {
    character->StartPlay();
    const Quat before = rb->Rotation();
    input.Hold(Vec2{0.09f, 0});
    EXPECT_FALSE(character->MovementComponent()->IsMoving());
    EXPECT_NEAR(glm::length(Horizontal(rb->Velocity())), 0.0f, 1e-5f);
    EXPECT_NEAR(AngleDegrees(before, rb->Rotation()), 0.0f, 1e-3f);

    input.Hold(Vec2{0.11f, 0});
    EXPECT_TRUE(character->MovementComponent()->IsMoving());
    // Any deflection past the dead zone drives at full speed, along the facing.
    EXPECT_NEAR(glm::length(Horizontal(rb->Velocity())), 3.0f, 1e-4f);
    EXPECT_NEAR(glm::length(Horizontal(character->MovementComponent()->Velocity())), 3.0f, 1e-4f);
}

TEST_F(CharacterMovement, ReleaseStopsHorizontallyButKeepsTheFall) {
    character->StartPlay();
    // No frame runs between this line and the checks, so gravity cannot change the -4. The stick
    // may write x and z only.
    rb->SetVelocity(Vec3{0, -4, 0});
    input.Hold(Vec2{0, 1});
    EXPECT_NEAR(rb->Velocity().y, -4.0f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().z, 3.0f, 1e-4f);
    input.Up();
    EXPECT_NEAR(glm::length(Horizontal(rb->Velocity())), 0.0f, 1e-5f);
    EXPECT_NEAR(rb->Velocity().y, -4.0f, 1e-4f);
    EXPECT_FALSE(character->MovementComponent()->IsMoving());
}

// Five holds give one true, two releases give one false, the 0.05 deflection gives nothing and the
// last hold gives true again.
TEST_F(CharacterMovement, MoveStateChangesOncePerStartAndStop) {
    character->StartPlay();
    for (int i = 0; i < 5; ++i) input.Hold(Vec2{0, 1});
    input.Up();
    input.Up();
    input.Hold(Vec2{0.05f, 0}); // inside the dead zone: still idle, no event
    input.Hold(Vec2{1, 0});
    EXPECT_EQ(character->runningChanges, (std::vector<bool>{true, false, true}));
}

TEST_F(CharacterMovement, OneStepCoversOneMinusEToTheMinusRotateSpeedTimesDt) {
    character->StartPlay();
    const Quat before = rb->Rotation(); // facing +z
    input.Hold(Vec2{1, 0});             // wants +x: 90 degrees away
    // The 0.1 is the length of the frame run in SetUp. The exponent is then -1, the covered share
    // 1 - 1/e = 0.632, and the turn about 56.9 of the 90 degrees.
    const float expected = 90.0f * (1.0f - std::exp(-10.0f * 0.1f));
    EXPECT_NEAR(AngleDegrees(before, rb->Rotation()), expected, 0.05f);
    EXPECT_NEAR(expected / 90.0f, 0.632f, 0.001f);
}

TEST_F(CharacterMovement, DisposedOnDestroyAndUnsubscribedFromInput) {
    character->StartPlay();
    input.Hold(Vec2{0, 1});
    // Shows that the subscription exists first, so the zeros below are the result of destroying
    // the node.
    EXPECT_EQ(input.held.Count(), 1u);
    character->GetNode().Destroy();
    world.Frame(kFrame);
    EXPECT_EQ(input.held.Count(), 0u);
    EXPECT_EQ(input.touchStart.Count(), 0u);
    EXPECT_EQ(input.touchEnd.Count(), 0u);
}

TEST(FreezeRigidbody, RestoresWhatItSavedOrNothingAtAll) {
    MotionWorld w;
    Rigidbody* rb = w.Body(Vec3{0, 0, 0});
    BaseMovementComponentData data;
    data.Rigidbody = rb;

    rb->SetConstraints(ERigidbodyConstraints::FreezeRotation);
    data.FreezeRigidbody(false); // nothing was saved: no constraints
    EXPECT_EQ(rb->Constraints(), ERigidbodyConstraints::None);

    // Uses another constraint than the first half, so the value restored at the end must come from
    // this freeze.
    rb->SetConstraints(ERigidbodyConstraints::FreezeRotationY);
    data.FreezeRigidbody(true);
    EXPECT_EQ(rb->Constraints(), ERigidbodyConstraints::FreezeAll);
    data.FreezeRigidbody(false);
    EXPECT_EQ(rb->Constraints(), ERigidbodyConstraints::FreezeRotationY);
}

} // namespace
