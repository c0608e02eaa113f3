/*
 * Plays procedural clips on real nodes and checks the movement, scale or alpha they produce, and
 * for several of them that the node returns to rest when the state ends. The fixture builds a
 * controller with an idle state and an active one that holds the clip. A test calls Setup, tunes
 * the clip and adds the child nodes, then calls Start and advances the world. Turning "On" off
 * again leads back to idle.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/anim/IAnimatedAlpha.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

struct AlphaProbe : Component, IAnimatedAlpha {
    // Starts outside the range of 0 to 1, so a clip that did not reach the hook can't pass for one
    // that did.
    float alpha = -1;
    void SetAnimatedAlpha(float a) override { alpha = a; }
};

// Idle <-> Active on the bool "On"; the Active state plays the clip under test.
struct ClipFixture : ::testing::Test {
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    AnimatorController controller;
    Node* root = scene.CreateRoot("Root");
    Animator* animator = nullptr;

    // Call it once for each test, as it adds the parameters and states to the fixture's
    // controller. The reference points at the clip inside that controller, so settings made
    // through it before Start are the ones played.
    template <class T> T& Setup(std::string target = {}) {
        controller.AddParameter("On", EAnimatorParameterType::Bool);
        controller.AddParameter("Heat", EAnimatorParameterType::Float);
        controller.AddState("Idle").AddTransition("Active").conditions.push_back({"On", EConditionMode::If});
        AnimatorState& active = controller.AddState("Active");
        active.AddTransition("Idle").conditions.push_back({"On", EConditionMode::IfNot});
        return active.AddClip<T>(std::move(target));
    }
    void Start() {
        EXPECT_TRUE(controller.Resolve());
        animator = root->AddComponent<Animator>();
        animator->SetController(&controller);
        // Enters Idle first. "On" is set after this frame, so the clip's state begins with the
        // first frame the test runs itself.
        world.Frame(kDt);
        animator->SetBool("On", true);
    }
};

} // namespace

TEST_F(ClipFixture, ShatterThrowsPiecesOutwardAndRestoresThem) {
    auto& shatter = Setup<ShatterClip>("Pieces");
    shatter.distance = 2;
    Node* pieces = root->CreateChild("Pieces");
    Node* a = pieces->CreateChild("A");
    a->SetLocalPosition({0.5f, 0, 0});
    Node* b = pieces->CreateChild("B");
    b->SetLocalPosition({0, 0, -0.5f});
    Start();
    world.Advance(1.0f, kDt);
    // Each piece moves 2 away from the centre along its own offset: 0.5 becomes 2.5, and -0.5
    // becomes -2.5.
    EXPECT_NEAR(a->LocalPosition().x, 2.5f, 1e-3f);
    EXPECT_NEAR(b->LocalPosition().z, -2.5f, 1e-3f);
    EXPECT_NEAR(a->LocalScale().x, 0.0f, 1e-4f);
    animator->SetBool("On", false);
    world.Frame(kDt);
    // One frame after leaving the state, the piece is back at its own offset and full size.
    EXPECT_NEAR(a->LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(a->LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(ClipFixture, SpinTurnsAtItsRateAndStopsWhereItStarted) {
    auto& spin = Setup<SpinClip>();
    spin.degreesPerSecond = 90;
    Start();
    world.Advance(1.0f, kDt);
    // The frame that enters the state doesn't turn it, so 59 of 60 frames count: about 88.5
    // degrees, inside the tolerance of 2.
    EXPECT_NEAR(math::SignedAngle(math::Forward, root->Forward(), math::Up), 90.0f, 2.0f);
    animator->SetBool("On", false);
    world.Frame(kDt);
    EXPECT_NEAR(math::SignedAngle(math::Forward, root->Forward(), math::Up), 0.0f, 1e-3f);
}

TEST_F(ClipFixture, ShakeFollowsItsAmplitudeParameter) {
    auto& shake = Setup<ShakeClip>();
    shake.amplitudeParameter = "Heat";
    Start();
    animator->SetFloat("Heat", 0);
    world.Advance(0.5f, kDt);
    EXPECT_NEAR(glm::length(root->LocalPosition()), 0.0f, 1e-6f);
    animator->SetFloat("Heat", 1);
    float largest = 0;
    // A single frame may catch the shake near its centre, so the largest of 30 is taken.
    for (int i = 0; i < 30; ++i) {
        world.Frame(kDt);
        largest = std::max(largest, glm::length(root->LocalPosition()));
    }
    EXPECT_GT(largest, 0.02f);
    // Keeps the movement under 0.0875 at full heat.
    EXPECT_LT(largest, 0.05f * 1.75f);
}

TEST_F(ClipFixture, WalkCycleSwingsLimbsInOppositePhase) {
    auto& walk = Setup<WalkCycleClip>();
    walk.limbs = {"LegL", "LegR"};
    Node* left = root->CreateChild("LegL");
    Node* right = root->CreateChild("LegR");
    Start();
    world.Advance(1.0f / 6, kDt); // a quarter stride at 1.5 strides per second
    const float l = math::SignedAngle(math::Up, left->Up(), math::Right);
    const float r = math::SignedAngle(math::Up, right->Up(), math::Right);
    // Checks the size only, as either leg may lead; the next check wants the other at the mirrored
    // angle.
    EXPECT_GT(std::fabs(l), 20.0f);
    EXPECT_NEAR(l, -r, 1e-3f);
    animator->SetBool("On", false);
    world.Frame(kDt);
    EXPECT_NEAR(math::SignedAngle(math::Up, left->Up(), math::Right), 0.0f, 1e-3f);
}

TEST_F(ClipFixture, FadeGoesThroughTheAlphaHook) {
    auto& fade = Setup<FadeClip>();
    fade.duration = 0.5f;
    // The clip has no target name and plays on the root, so it has to find the hook on a child.
    auto* probe = root->CreateChild("Label")->AddComponent<AlphaProbe>();
    Start();
    world.Advance(0.25f, kDt);
    // Half of the 0.5 s fade, less the entering frame: 14 of 30 steps give about 0.47, hence the
    // wide tolerance.
    EXPECT_NEAR(probe->alpha, 0.5f, 0.05f);
    world.Advance(0.5f, kDt);
    // Past the end, the alpha must stay at 1.
    EXPECT_NEAR(probe->alpha, 1.0f, 1e-5f);
}

TEST_F(ClipFixture, MissingClipTargetIsReportedNotFatal) {
    Setup<PulseClip>("Nowhere");
    // Set up before Start, so the warning is caught whether it comes on binding or on playing.
    LogCapture capture;
    Start();
    world.Advance(0.5f, kDt);
    EXPECT_TRUE(capture.Contains("Nowhere", ELogLevel::Warning));
    EXPECT_TRUE(animator->IsInState("Active"));
}
