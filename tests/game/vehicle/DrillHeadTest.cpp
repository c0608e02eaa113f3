/*
 * Checks how drill heads spin and how their metal takes on the heat colour, first on a bare
 * HeatColorization and then through the head components. A tint eases its level towards a target,
 * and the curve turns that level into a blend from the slot's own colour to the heat colour, shown
 * through a material instance while the shared material keeps its colour. The curve has to be
 * handed over first: by Init on a bare tint, by the head's SetActive on a head. Activating the
 * node is a separate step, and it starts the idle spin.
 */
#include <gtest/gtest.h>

#include "engine/core/Curve.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/GameConfig.h"
#include "game/vehicle/boer/DoubleRotatedBoerComponent.h"
#include "game/vehicle/boer/HeatColorization.h"
#include "game/vehicle/boer/RotatedBoerComponent.h"
#include "tests/game/vehicle/VehicleTestSupport.h"

using namespace engine;
using namespace game;
using namespace game::vehicle_test;

namespace {

// Chosen so that heating raises red and lowers green, which makes both directions of the blend
// visible.
const Color kSteel{0.5f, 0.5f, 0.5f, 1};
const Color kHeat{1, 0, 0, 1};

class HeatTint : public ::testing::Test, protected MotionWorld {
protected:
    Material steel;
    // With a straight line the blend equals the level, so expected colours can be worked out by
    // hand.
    Curve linear = Curve::Linear(0, 0, 1, 1);
    MeshRenderer* renderer = nullptr;
    // Deliberately left without Init here, as one test relies on it having no curve.
    HeatColorization heat;

    void SetUp() override {
        steel.baseColor = kSteel;
        Node* n = scene->CreateRoot("Head");
        renderer = n->AddComponent<MeshRenderer>(MeshDesc{EMeshShape::Cone, Vec3{1}}, &steel);
        heat.Renderer = renderer;
        heat.HeatColor = kHeat;
    }
    // Reads what is actually drawn: the slot's own instance if it has one, otherwise the shared
    // material.
    Color Shown(size_t slot = 0) { return renderer->EffectiveMaterial(slot)->GetColor(MaterialProperty::BaseColor); }
};

struct EaseCase {
    float dt;
    float expectedLevel;
};

TEST_F(HeatTint, LevelEasesAtFivePerSecondAndJumpsOnLongFrames) {
    // Level is time multiplied by 5 and stops at the target: 0.1 s gives 0.5, 0.2 s gives 1, and
    // 0.25 s would give 1.25 but is held at 1.
    const EaseCase cases[] = {{0.1f, 0.5f}, {0.2f, 1.0f}, {0.25f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        // A new object for each case, so that every level starts from 0.
        HeatColorization h;
        h.Renderer = renderer;
        h.HeatColor = kHeat;
        h.Init(&linear);
        h.SetRelativeScaleHeatLevel(1);
        h.Update(c.dt);
        EXPECT_NEAR(h.CurrentLevel(), c.expectedLevel, 1e-6f) << "dt " << c.dt;
    }
}

TEST_F(HeatTint, ColourMovesTowardsTheHeatColourByTheCurve) {
    heat.Init(&linear);
    heat.SetRelativeScaleHeatLevel(1);
    heat.Update(0.1f); // level 0.5
    const Color c = Shown();
    // Halfway from steel to heat: red goes from 0.5 to 0.75 and green from 0.5 to 0.25.
    EXPECT_NEAR(c.r, 0.75f, 1e-5f);
    EXPECT_NEAR(c.g, 0.25f, 1e-5f);
    EXPECT_EQ(steel.baseColor, kSteel) << "the shared material stays untinted";
    ASSERT_EQ(heat.NormColors.size(), 1u);
    // The slot's original colour is remembered at Init. If it were read again after tinting,
    // cooling could not find its way back.
    EXPECT_EQ(heat.NormColors[0], kSteel);

    heat.SetRelativeScaleHeatLevel(0); // cools down the same way
    heat.Update(1.0f);
    EXPECT_NEAR(Shown().r, kSteel.r, 1e-5f);
}

TEST_F(HeatTint, NoCurveMeansUntintedEvenWhileDrilling) {
    heat.SetRelativeScaleHeatLevel(1);
    heat.Update(1.0f);
    EXPECT_FALSE(renderer->HasMaterialInstance(0));
    EXPECT_EQ(Shown(), kSteel);
    EXPECT_TRUE(heat.NormColors.empty());
}

TEST_F(HeatTint, SlotsWithoutTheColourPropertyAreNeitherReadNorTinted) {
    renderer->SetSharedMaterials({&steel, nullptr});
    heat.Init(&linear);
    heat.SetRelativeScaleHeatLevel(1);
    heat.Update(1.0f);
    ASSERT_EQ(heat.NormColors.size(), 2u);
    // White fills the place of a slot that has no colour, so that indices into NormColors keep
    // matching the renderer's slots.
    EXPECT_EQ(heat.NormColors[1], Color::White());
    EXPECT_FALSE(renderer->HasMaterialInstance(1));
    EXPECT_EQ(Shown(0), kHeat);

    HeatColorization other;
    other.Renderer = renderer;
    // This time slot 0 has a material but not the named property, and it is treated like an empty
    // slot.
    other.COLORFIELDNAME = "_NoSuchColour";
    other.Init(&linear);
    other.SetRelativeScaleHeatLevel(1);
    other.Update(1.0f);
    ASSERT_EQ(other.NormColors.size(), 2u);
    EXPECT_EQ(other.NormColors[0], Color::White());
}

class DrillHead : public ::testing::Test, protected MotionWorld {
protected:
    GameConfig config;
    Material steel;

    void SetUp() override {
        config.heatInterpolationCurve = Curve::Linear(0, 0, 1, 1);
        steel.baseColor = kSteel;
    }
    // A head built inactive so every field is set before it is first enabled.
    template <class T> T& MakeHead(Node*& node) {
        node = scene->CreateRoot("Head");
        // The node has to be inactive before the component is added, since enabling a head starts
        // its spin. The caller gets the node back through the reference and activates it when
        // ready.
        node->SetActive(false);
        auto* r = node->AddComponent<MeshRenderer>(MeshDesc{EMeshShape::Cone, Vec3{1}}, &steel);
        T* head = node->AddComponent<T>();
        HeatColorization h;
        h.Renderer = r;
        h.HeatColor = kHeat;
        // Stores a copy, so tests must read the level from the head's list and not from h.
        head->_heatColorizations.push_back(h);
        head->SetGameConfig(&config);
        return *head;
    }
};

TEST_F(DrillHead, SpinsSlowlyWhenEnabledAndFastWhileDrillingEvenWithoutHeat) {
    Node* node = nullptr;
    auto& head = MakeHead<RotatedBoerComponent>(node);
    node->SetActive(true); // enabled: idle, one turn per 0.5 s
    EXPECT_TRUE(head.IsIdle());
    head.SetActive(true);
    Quat start = node->LocalRotation();
    // AngleDegrees gives the size of the turn between two poses, and a full turn would read as 0,
    // so the spans measured are kept to a fraction of a turn.
    Frames(6); // 0.1 s = a fifth of a turn
    EXPECT_NEAR(AngleDegrees(start, node->LocalRotation()), 72.0f, 1.0f);

    head.SetDrillMode(0); // a platform fully outclassed: fast spin, no tint
    EXPECT_FALSE(head.IsIdle());
    start = node->LocalRotation();
    // Drilling spins twice as fast, so half the frames give the same 72 degrees.
    Frames(3); // 0.05 s of a 0.25 s turn
    EXPECT_NEAR(AngleDegrees(start, node->LocalRotation()), 72.0f, 1.0f);
    EXPECT_NEAR(node->GetComponent<MeshRenderer>()->EffectiveMaterial(0)->GetColor(MaterialProperty::BaseColor).r,
                kSteel.r, 1e-5f);

    head.SetIdleMode();
    start = node->LocalRotation();
    Frames(6);
    EXPECT_NEAR(AngleDegrees(start, node->LocalRotation()), 72.0f, 1.0f);
}

TEST_F(DrillHead, DrillModeTintsOnlyOnceArmed) {
    Node* node = nullptr;
    auto& head = MakeHead<RotatedBoerComponent>(node);
    node->SetActive(true);
    head.SetDrillMode(1);
    Frames(30);
    EXPECT_EQ(head._heatColorizations[0].CurrentLevel(), 0.0f) << "never armed with the curve";
    // The target of 1 from SetDrillMode was kept while there was no curve, so the level starts
    // rising now without a second call.
    head.SetActive(false); // either value arms the tint
    Frames(120);
    EXPECT_NEAR(head._heatColorizations[0].CurrentLevel(), 1.0f, 1e-3f);
}

TEST_F(DrillHead, HiddenHeadStopsSpinningAndTinting) {
    Node* node = nullptr;
    auto& head = MakeHead<RotatedBoerComponent>(node);
    node->SetActive(true);
    head.SetActive(true);
    head.SetDrillMode(1);
    // Two frames bring the level to about 0.17. Ten more would take it to 1, so a tint that kept
    // running while hidden would be noticed.
    Frames(2);
    node->SetActive(false);
    const Quat stopped = node->LocalRotation();
    const float level = head._heatColorizations[0].CurrentLevel();
    Frames(10);
    EXPECT_EQ(node->LocalRotation(), stopped);
    EXPECT_EQ(head._heatColorizations[0].CurrentLevel(), level);
    EXPECT_FALSE(head.RotateTween().IsActive());
}

TEST_F(DrillHead, TwinHeadSpinsItsPartsInOppositeDirections) {
    Node* node = nullptr;
    auto& head = MakeHead<DoubleRotatedBoerComponent>(node);
    Node* right = node->CreateChild("Right");
    Node* left = node->CreateChild("Left");
    // The parts are assigned before activation, because that is when their spin is started.
    head.rightRotatedObj = right;
    head.leftRotatedObj = left;
    node->SetActive(true);
    Frames(6); // 0.1 s of a 0.5 s turn: 72 degrees each way
    // The angles checked below have no sign, so the direction is read from a turned x axis: at
    // plus and minus 72 degrees x is about 0.31 for both, while z is 0.95 with opposite signs.
    const Vec3 r = right->LocalRotation() * Vec3{1, 0, 0};
    const Vec3 l = left->LocalRotation() * Vec3{1, 0, 0};
    EXPECT_NEAR(AngleDegrees(Quat{1, 0, 0, 0}, right->LocalRotation()), 72.0f, 1.0f);
    EXPECT_NEAR(AngleDegrees(Quat{1, 0, 0, 0}, left->LocalRotation()), 72.0f, 1.0f);
    EXPECT_NEAR(r.x, l.x, 1e-4f);
    EXPECT_NEAR(r.z, -l.z, 1e-4f); // mirrored about the start: opposite spins
    head.SetDrillMode(0.5f);
    EXPECT_TRUE(head.RotateSequence().IsActive());
    Frames(60);
    EXPECT_TRUE(head.RotateSequence().IsActive()) << "loops forever";
}

} // namespace
