/*
 * Checks which virtual camera the brain picks and how the real camera travels to it. Tests change
 * priorities or enabled state, run world frames, and read the result from the real camera's x. The
 * virtual cameras stand at different x positions, so that one number tells both who is live and
 * how far a blend has come. PickLive answers at once, while LiveCamera and the camera's position
 * are read after a frame.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// The world owns everything the other pointers refer to, and googletest builds a new fixture for
// each test, so no priority or blend carries over.
struct BrainFixture : testing::Test {
    World world;
    CameraBrain* brain = nullptr;
    Scene* scene = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        brain = &world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        scene = &world.Scenes().CreateScene("S");
        camera = scene->CreateRoot("Main")->AddComponent<Camera>();
    }
    // Each camera is a root node, so its position is not shifted by a parent. The order of the
    // calls to Make matters when priorities are equal, because the later one counts as the latest
    // riser.
    VirtualCamera* Make(const char* name, int32_t priority, Vec3 position) {
        Node* n = scene->CreateRoot(name);
        n->SetPosition(position);
        auto* v = n->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        return v;
    }
    float CamX() const { return camera->GetNode().Position().x; }
};

} // namespace

TEST_F(BrainFixture, HighestPriorityWinsOverTheWholeRange) {
    // The extremes rule out comparing by subtraction: INT_MIN minus INT_MAX does not fit in 32
    // bits and, if it wrapped, would give 1 and let A win.
    struct Case {
        int32_t a, b;
        const char* winner;
    } cases[] = {
        {10, 0, "A"}, {0, 10, "B"}, {INT_MAX, 10, "A"}, {INT_MIN, 0, "B"}, {-5, -6, "A"}, {INT_MIN, INT_MAX, "B"},
    };
    VirtualCamera* a = Make("A", 0, {1, 0, 0});
    VirtualCamera* b = Make("B", 0, {2, 0, 0});
    for (const Case& c : cases) {
        a->SetPriority(c.a);
        b->SetPriority(c.b);
        EXPECT_EQ(brain->PickLive()->GetNode().Name(), c.winner) << c.a << " vs " << c.b;
    }
}

TEST_F(BrainFixture, TiesGoToTheMostRecentRiser) {
    VirtualCamera* a = Make("A", 10, {1, 0, 0});
    VirtualCamera* b = Make("B", 10, {2, 0, 0});
    EXPECT_EQ(brain->PickLive(), b); // enabled last
    a->SetPriority(5);
    a->SetPriority(10); // rose again
    EXPECT_EQ(brain->PickLive(), a);
    b->SetPriority(10); // same value: not a rise
    EXPECT_EQ(brain->PickLive(), a);
    b->SetEnabled(false);
    b->SetEnabled(true); // enabling counts as rising
    EXPECT_EQ(brain->PickLive(), b);
    // Switching the node off takes B out of the choice, so A wins without having to rise again.
    b->GetNode().SetActive(false);
    EXPECT_EQ(brain->PickLive(), a);
}

TEST_F(BrainFixture, FirstLiveCameraCutsThenSwitchesBlendEaseInOutOverDefaultTime) {
    VirtualCamera* a = Make("A", 10, {0, 0, 0});
    VirtualCamera* b = Make("B", 0, {10, 0, 0});
    world.Frame(0.1f);
    EXPECT_EQ(brain->LiveCamera(), a);
    EXPECT_FLOAT_EQ(CamX(), 0.0f);
    EXPECT_FALSE(brain->IsBlending());

    // The blend clock starts at 0 on the switch frame. Three steps of 0.1 s and one more make 0.4
    // of 0.8 s, so x is 5. At 0.5 s a linear blend would be at 10 * 0.5 / 0.8 = 6.25, which the
    // eased one must exceed. Two more steps reach 0.7 s, still blending, and the last one ends it.
    b->SetPriority(20);
    world.Frame(0.1f); // switch frame: weight 0
    EXPECT_EQ(brain->LiveCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CamX(), 0.0f, 1e-4);
    world.Advance(0.3f, 0.1f);
    world.Frame(0.1f); // halfway through 0.8 s: ease in-out gives exactly half
    EXPECT_NEAR(CamX(), 5.0f, 1e-3);
    world.Frame(0.1f); // 0.5 s: eased past linear
    EXPECT_GT(CamX(), 6.25f);
    world.Advance(0.2f, 0.1f);
    EXPECT_TRUE(brain->IsBlending());
    world.Frame(0.1f); // 0.8 s
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CamX(), 10.0f);
}

TEST_F(BrainFixture, CutOnRequestAndCutStyle) {
    VirtualCamera* a = Make("A", 10, {0, 0, 0});
    VirtualCamera* b = Make("B", 0, {10, 0, 0});
    world.Frame(0.1f);
    brain->CutOnNextChange();
    b->SetPriority(20);
    world.Frame(0.1f);
    EXPECT_FLOAT_EQ(CamX(), 10.0f);
    // Only one change is cut; the next one blends again.
    a->SetPriority(30);
    world.Frame(0.1f);
    EXPECT_TRUE(brain->IsBlending());
    // The style decides, not the time: with Cut the 0.8 s is not used for a blend. The switch also
    // comes while the blend to A is still running, so the cut has to end that one too.
    brain->SetDefaultBlend({EBlendStyle::Cut, 0.8f});
    b->SetPriority(40);
    world.Frame(0.1f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CamX(), 10.0f);
}

TEST_F(BrainFixture, SwitchMidBlendStartsFromTheBlendedPose) {
    VirtualCamera* a = Make("A", 10, {0, 0, 0});
    VirtualCamera* b = Make("B", 0, {10, 0, 0});
    world.Frame(0.1f);
    b->SetPriority(20);
    world.Frame(0.1f);
    world.Advance(0.4f, 0.1f); // half way: x = 5
    ASSERT_NEAR(CamX(), 5.0f, 1e-3);
    // A is at 0 and B at 10, so a blend that started from B's own pose would jump to 10 here. It
    // has to start from the 5 the camera shows, then take the full 0.8 s to reach 0.
    b->SetPriority(0); // back to A from where the camera is now
    world.Frame(0.1f);
    EXPECT_NEAR(CamX(), 5.0f, 1e-3);
    world.Advance(0.8f, 0.1f);
    EXPECT_NEAR(CamX(), 0.0f, 1e-4);
    EXPECT_EQ(brain->LiveCamera(), a);
}

TEST_F(BrainFixture, DestroyedLiveCameraHandsOverWithoutDangling) {
    VirtualCamera* a = Make("A", 10, {0, 0, 0});
    VirtualCamera* b = Make("B", 20, {10, 0, 0});
    world.Frame(0.1f);
    EXPECT_EQ(brain->LiveCamera(), b);
    // From here on b must not be used by the test, and the brain has to let go of it as well.
    b->GetNode().Destroy();
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(brain->LiveCamera(), a);
    // One second is longer than the default blend of 0.8 s, so the camera has settled on A whether
    // or not the handover blended.
    world.Advance(1.0f, 0.1f);
    EXPECT_NEAR(CamX(), 0.0f, 1e-4);
}
