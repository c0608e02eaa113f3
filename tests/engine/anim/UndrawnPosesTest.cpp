// While nothing draws the world, an animator leaves the poses only a picture
// would show; whenever the picture comes back, and whenever a state ends, the
// poses are the ones a drawn world has.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

// Stands in for a renderer.
struct Look : Component {
    bool OnlyDraws() const override { return true; }
};
// Stands in for anything that reads the pose (a collider, game code).
struct Reader : Component {};

// Every local pose in the subtree, in order.
std::vector<float> Poses(const Node& n) {
    std::vector<float> out;
    const std::function<void(const Node&)> walk = [&](const Node& node) {
        const Vec3 p = node.LocalPosition(), s = node.LocalScale();
        const Quat r = node.LocalRotation();
        out.insert(out.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z});
        for (size_t i = 0; i < node.ChildCount(); ++i) walk(*node.Child(i));
    };
    walk(n);
    return out;
}

// One world: Idle <-> Active on "On"; Active plays the case's clip on "Visual".
struct Rig {
    World world;
    AnimatorController controller;
    Node* visual = nullptr;
    Animator* animator = nullptr;

    Rig(const std::function<void(AnimatorState&)>& addClip, bool reader) {
        controller.AddParameter("On", EAnimatorParameterType::Bool);
        controller.AddState("Idle").AddTransition("Active").conditions.push_back({"On", EConditionMode::If});
        AnimatorState& active = controller.AddState("Active");
        active.AddTransition("Idle").conditions.push_back({"On", EConditionMode::IfNot});
        addClip(active);
        EXPECT_TRUE(controller.Resolve());
        Node* root = world.Scenes().CreateScene("Test").CreateRoot("Root");
        visual = root->CreateChild("Visual");
        visual->SetLocalPosition({0.2f, 0.5f, -0.3f});
        visual->AddComponent<Look>();
        for (const char* limb : {"LegL", "LegR"}) {
            Node* n = visual->CreateChild(limb);
            n->SetLocalPosition({limb[3] == 'L' ? -0.3f : 0.3f, 0.1f, 0.05f});
            n->AddComponent<Look>();
        }
        if (reader) visual->Child(0)->AddComponent<Reader>();
        animator = root->AddComponent<Animator>();
        animator->SetController(&controller);
        world.Frame(kDt);
    }
};

void ExpectSame(const std::vector<float>& a, const std::vector<float>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-6f) << what << " at " << i;
}

} // namespace

TEST(UndrawnPoses, WaitWhileNothingDrawsAndMatchTheDrawnWorldWheneverSeenOrLeft) {
    struct Case {
        const char* name;
        std::function<void(AnimatorState&)> addClip;
    };
    const Case cases[] = {
        {"spin", [](AnimatorState& s) { s.AddClip<SpinClip>("Visual").degreesPerSecond = 140; }},
        {"bounce", [](AnimatorState& s) { s.AddClip<BounceClip>("Visual").height = 0.2f; }},
        {"walk cycle",
         [](AnimatorState& s) {
             auto& walk = s.AddClip<WalkCycleClip>("Visual");
             walk.limbs = {"LegL", "LegR"};
             walk.frequency = 2.2f;
         }},
        {"shatter", [](AnimatorState& s) { s.AddClip<ShatterClip>("Visual").restoreOnExit = false; }},
        {"pop out (stays popped)", [](AnimatorState& s) { s.AddClip<PopOutClip>("Visual").duration = 0.4f; }},
        {"two clips", [](AnimatorState& s) {
             s.AddClip<PulseClip>("Visual");
             s.AddClip<OffsetClip>("Visual/LegL").offset = {0, 0.3f, 0};
         }},
    };
    for (const Case& c : cases) {
        for (bool reader : {false, true}) {
            const std::string what = std::string(c.name) + (reader ? " with a reader" : "");
            Rig drawn(c.addClip, reader), undrawn(c.addClip, reader);
            undrawn.world.SetDrawn(false);
            const std::vector<float> rest = Poses(*undrawn.visual);
            const auto both = [&](const std::function<void(Rig&)>& step) {
                step(drawn);
                step(undrawn);
            };
            both([](Rig& r) { r.animator->SetBool("On", true); });
            both([](Rig& r) { r.world.Advance(0.25f, kDt); });
            ASSERT_NE(Poses(*drawn.visual), rest) << what << ": the clip moves something";
            if (reader) ExpectSame(Poses(*undrawn.visual), Poses(*drawn.visual), what + ": read, so posed");
            else EXPECT_EQ(Poses(*undrawn.visual), rest) << what << ": nothing draws it, nothing read it";

            // Seen again in the middle of the state.
            undrawn.world.SetDrawn(true);
            both([](Rig& r) { r.world.Frame(kDt); });
            ExpectSame(Poses(*undrawn.visual), Poses(*drawn.visual), what + ": drawn again");

            // Left while not drawn: ends where the drawn one ends.
            undrawn.world.SetDrawn(false);
            both([](Rig& r) { r.world.Advance(0.5f, kDt); });
            both([](Rig& r) { r.animator->SetBool("On", false); });
            both([](Rig& r) { r.world.Frame(kDt); });
            ASSERT_TRUE(undrawn.animator->IsInState("Idle")) << what;
            ExpectSame(Poses(*undrawn.visual), Poses(*drawn.visual), what + ": after the state");

            // And switched off in the middle of the state (a pooled object going back).
            both([](Rig& r) { r.animator->SetBool("On", true); });
            both([](Rig& r) { r.world.Advance(0.3f, kDt); });
            both([](Rig& r) { r.animator->GetNode().SetActive(false); });
            ExpectSame(Poses(*undrawn.visual), Poses(*drawn.visual), what + ": switched off");
        }
    }
}
