/*
 * Builds small worlds of boxes and checks what Raycast and OverlapBox find in them against values
 * worked out from the box sizes. The Stack fixture supplies a ground and a trigger above it for
 * the ray tests, while the other tests place their own boxes. Several queries run straight after a
 * box is created or switched, with no step between; the tests that move nodes step first.
 */
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {
// Ground (layer 8) with its top at y = 0 and a platform trigger (layer 6) above it.
struct Stack : PhysicsTest {
    Node* ground = nullptr;
    Node* trigger = nullptr;
    // The PhysicsScene base is constructed before this body runs, so the scene already exists when
    // the two boxes are added.
    Stack() {
        ground = Ground(0);
        trigger = Box("PlatformTrigger", {0, 2, 0}, {1, 1, 1}, kPlatformTriggerLayer, true);
    }
};
} // namespace

// Each ray starts at y = 10 and points down. The trigger spans y 1.5 to 2.5, so it is met after
// 7.5, and the ground's top at 0 after 10.
TEST_F(Stack, RaycastHonoursMaskTriggersAndMaximumDistance) {
    struct Case {
        const char* name;
        float maxDistance;
        LayerMask mask;
        bool includeTriggers;
        const char* expectedNode; // nullptr: no hit
        float expectedDistance;
    };
    // The literal mask 64 is 1 << 6, the bit of the trigger's layer. The limits 9.9 and 10.01 lie
    // on either side of the ground's distance, so no row depends on an exact tie.
    const Case cases[] = {
        {"everything, triggers included", kUnlimitedDistance, kAllLayers, true, "PlatformTrigger", 7.5f},
        {"triggers switched off", kUnlimitedDistance, kAllLayers, false, "Ground", 10.0f},
        {"ground layer only", kUnlimitedDistance, LayerBit(kGroundLayer), true, "Ground", 10.0f},
        {"platform layer only", kUnlimitedDistance, 64, true, "PlatformTrigger", 7.5f},
        {"unused layer", kUnlimitedDistance, LayerBit(3), true, nullptr, 0},
        {"short of the ground", 9.9f, LayerBit(kGroundLayer), true, nullptr, 0},
        {"just reaching the ground", 10.01f, LayerBit(kGroundLayer), true, "Ground", 10.0f},
        {"zero length", 0.0f, kAllLayers, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = physics->Raycast({0, 10, 0}, {0, -1, 0}, c.maxDistance, c.mask, c.includeTriggers);
        // An expected miss has to leave the loop body here, because the checks below dereference
        // hit.
        if (!c.expectedNode) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->GetNode().Name(), c.expectedNode);
        EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3f);
        EXPECT_NEAR(hit->point.y, 10.0f - c.expectedDistance, 1e-3f);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    }
}

TEST_F(Stack, RaycastFollowsMovedAndScaledNodesAfterAStep) {
    trigger->SetPosition({3, 2, 0});
    trigger->SetLocalScale({1, 3, 1}); // now spans y 0.5 .. 3.5
    Step();
    // The box now spans x 2.5 to 3.5, so its old column at x = 0 must be empty; mask 64 keeps the
    // ground from answering instead.
    EXPECT_FALSE(physics->Raycast({0, 10, 0}, {0, -1, 0}, kUnlimitedDistance, 64).has_value());
    // The direction has length 2 on purpose: the hit point must still land on the box's top.
    auto hit = physics->Raycast({3, 10, 0}, {0, -2, 0}, kUnlimitedDistance, 64);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);
}

TEST_F(Stack, RaycastSideways) {
    // At y = 2 and z = 0.2 the ray passes above the ground and meets the trigger's face at x =
    // -0.5, whose normal points back towards the start.
    auto hit = physics->Raycast({-10, 2, 0.2f}, {1, 0, 0}, 100, kAllLayers);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetNode().Name(), "PlatformTrigger");
    EXPECT_NEAR(hit->point.x, -0.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapBoxUsesRotationAndLayerMask) {
    // Two platforms on layer 6: one along +x, one along +z, and a ground block.
    Box("East", {2, 0, 0}, {1, 1, 1}, kPlatformTriggerLayer, true);
    Box("North", {0, 0, 2}, {1, 1, 1}, kPlatformTriggerLayer);
    Box("GroundBlock", {2, 0, 0.2f}, {0.5f, 0.5f, 0.5f}, kGroundLayer);
    // Keeps the order of the query's result, so the comparisons below also fix that order: East
    // comes before GroundBlock, as they were created.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->GetNode().Name());
        return out;
    };
    // A long thin box along x reaches East only; turned 90 degrees about y it reaches North.
    const Vec3 half{2.5f, 0.2f, 0.2f};
    EXPECT_EQ(names(physics->OverlapBox({0, 0, 0}, half, Quat{1, 0, 0, 0}, 64)), (std::vector<std::string>{"East"}));
    EXPECT_EQ(names(physics->OverlapBox({0, 0, 0}, half, math::Euler(0, 90, 0), 64)),
              (std::vector<std::string>{"North"}));
    EXPECT_EQ(names(physics->OverlapBox({0, 0, 0}, half, Quat{1, 0, 0, 0}, kAllLayers)),
              (std::vector<std::string>{"East", "GroundBlock"}));
    EXPECT_TRUE(physics->OverlapBox({0, 5, 0}, half, Quat{1, 0, 0, 0}, kAllLayers).empty());
    EXPECT_TRUE(physics->OverlapBox({0, 0, 0}, half, Quat{1, 0, 0, 0}, 0).empty());
}

TEST_F(PhysicsTest, OverlapBoxSeesSolidsOfBodies) {
    Node* car = Box("Car", {0, 0, 0}, {2, 1, 3});
    AddBody(car, true);
    // The query box spans z 1.0 to 1.4 and lies wholly inside the car, which reaches z = 1.5, so a
    // solid must be found even where none of its faces is crossed.
    auto hits = physics->OverlapBox({0, 0, 1.2f}, Vec3{0.2f}, Quat{1, 0, 0, 0}, kAllLayers);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->AttachedRigidbody(), car->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, DisabledCollidersAreNotHit) {
    Node* n = Box("Block", {0, 0, 0});
    n->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(physics->Raycast({0, 5, 0}, {0, -1, 0}).has_value());
    // Switching the collider back on first shows that the later miss comes from the inactive node
    // alone.
    n->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(physics->Raycast({0, 5, 0}, {0, -1, 0}).has_value());
    n->SetActive(false);
    EXPECT_FALSE(physics->Raycast({0, 5, 0}, {0, -1, 0}).has_value());
}


// Queries see bodies where they are now: a kinematic deck moved by its node
// (a lift carrying the car up) and a crate that fell onto the ground.
TEST_F(PhysicsTest, RaycastsAndOverlapsFindBodiesWhereTheyMovedTo) {
    Ground(0);
    Node* deck = Box("Deck", {0, -6, 0}, {3, 0.4f, 3});
    AddBody(deck, true);
    Node* crate = Box("Crate", {6, 3, 0});
    AddBody(crate);
    // This step takes in the deck at y = -6, so the next position is a real move of a known body.
    Step();
    deck->SetPosition({0, -2, 0});
    Step(90);

    auto onDeck = physics->Raycast({0, 5, 0}, {0, -1, 0}, 20, kAllLayers);
    ASSERT_TRUE(onDeck.has_value());
    EXPECT_EQ(onDeck->collider->GetNode().Name(), "Ground"); // the ground's top lies above the deck
    // Starts below the ground's underside at y = -1, leaving the deck as the first thing on the
    // way; its top is -2 + 0.2 = -1.8.
    auto underGround = physics->Raycast({0, -1.2f, 0}, {0, -1, 0}, 20, kAllLayers);
    ASSERT_TRUE(underGround.has_value());
    EXPECT_EQ(underGround->collider->GetNode().Name(), "Deck");
    EXPECT_NEAR(underGround->point.y, -1.8f, 1e-3f);

    auto onCrate = physics->Raycast({6, 5, 0}, {0, -1, 0}, 20, kAllLayers);
    ASSERT_TRUE(onCrate.has_value());
    EXPECT_EQ(onCrate->collider->GetNode().Name(), "Crate");
    EXPECT_NEAR(onCrate->point.y, 1.0f, 0.05f); // resting on the ground, its top at 1

    // Spans y -2.5 to -1.5, clear of the ground, so the deck must be the single hit.
    auto hits = physics->OverlapBox({0, -2, 0}, Vec3{0.5f}, Quat{1, 0, 0, 0}, kAllLayers);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->GetNode().Name(), "Deck");
}
