// Colliders switched off and on again (pooled objects do it all the time):
// whatever the physics world keeps from an earlier registration must never
// show through in the next one.
#include <cmath>
#include <limits>

#include "engine/physics/BulletMemory.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {
// `count` unit crates with bodies, in rows of ten two units apart, resting on the ground at y 0.
std::vector<Node*> CratesOnTheGround(PhysicsScene& s, int count) {
    std::vector<Node*> crates;
    for (int i = 0; i < count; ++i) {
        Node* crate = s.Box("Crate", {float(i % 10) * 2 - 9, 0.5f, float(i / 10) * 2 - 9});
        PhysicsScene::AddBody(crate);
        crates.push_back(crate);
    }
    return crates;
}
} // namespace

TEST_F(PhysicsTest, ASwitchedOffColliderLeavesNothingBehindForTheNextOne) {
    struct Case {
        const char* name;
        bool sphere;        // the new collider is a sphere of radius 2, else a box of `size`
        Vec3 size;
        bool trigger;
        float expectedTop;  // where a ray from above hits it; NaN: solid rays pass through
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"same kind and size", false, Vec3{1}, false, 0.5f},
        {"bigger box", false, {1, 3, 1}, false, 1.5f},
        {"sphere where a box was", true, Vec3{0}, false, 2.0f},
        {"trigger where a solid was", false, Vec3{1}, true, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* old = Box("Old", {20, 0, 0});
        Step();
        old->SetActive(false);
        ASSERT_FALSE(old->GetComponent<BoxCollider>()->IsRegistered());

        Node* n = scene->CreateRoot("New");
        Collider* collider = nullptr;
        if (c.sphere) {
            auto* s = n->AddComponent<SphereCollider>();
            s->SetRadius(2);
            collider = s;
        } else {
            auto* b = n->AddComponent<BoxCollider>();
            b->SetSize(c.size);
            collider = b;
        }
        collider->SetIsTrigger(c.trigger);
        Step();
        EXPECT_FALSE(physics->Raycast({20, 10, 0}, {0, -1, 0}).has_value()) << "the old collider still answers";
        auto solid = physics->Raycast({0, 10, 0}, {0, -1, 0}, kUnlimitedDistance, kAllLayers, false);
        if (std::isnan(c.expectedTop)) {
            EXPECT_FALSE(solid.has_value());
            auto any = physics->Raycast({0, 10, 0}, {0, -1, 0});
            ASSERT_TRUE(any.has_value());
            EXPECT_EQ(any->collider, collider);
        } else {
            ASSERT_TRUE(solid.has_value());
            EXPECT_EQ(solid->collider, collider);
            EXPECT_NEAR(solid->point.y, c.expectedTop, 1e-3f);
        }
        EXPECT_EQ(physics->ColliderCount(), 1u);
        old->Destroy();
        n->Destroy();
        Step();
        EXPECT_EQ(physics->ColliderCount(), 0u);
    }
}

TEST_F(PhysicsTest, TriggerTakingARecycledRecordReportsItsOwnContacts) {
    // A probe body sits in the zone; the zone is switched off and a new one
    // elsewhere takes its place, then the first comes back.
    Node* probe = Box("Probe", {0, 0, 0}, Vec3{0.5f});
    AddBody(probe, true);
    Node* zone = Box("Zone", {0, 0, 0}, Vec3{2}, 0, true);
    zone->AddComponent<TriggerLog>(&log, "zone");
    Step();
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    Node* far = Box("Far", {30, 0, 0}, Vec3{2}, 0, true);
    far->AddComponent<TriggerLog>(&log, "far");
    Step(2);
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    const std::vector<std::string> expected = {"zone enter Probe", "zone exit Probe", "zone enter Probe"};
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTest, RemovedGroundWakesEverySleeperAboveIt) {
    // More bodies than the world asks one by one, and a few: both ways of
    // finding the sleepers must wake all of them.
    for (int count : {3, 80}) {
        SCOPED_TRACE(count);
        PhysicsScene s;
        Node* ground = s.Ground(0);
        const std::vector<Node*> crates = CratesOnTheGround(s, count);
        s.Step(200);
        for (Node* crate : crates) ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
        ground->SetActive(false);
        s.Step(25);
        for (Node* crate : crates) EXPECT_LT(crate->Position().y, -0.5f);
    }
}

TEST_F(PhysicsTest, ColliderMovesWithTheNearestEnabledBodyAsBodiesComeAndGo) {
    Node* outer = scene->CreateRoot("Outer");
    Rigidbody* outerBody = AddBody(outer, true);
    Node* inner = outer->CreateChild("Inner");
    Rigidbody* innerBody = AddBody(inner, true);
    Node* part = Box("Part", {0, 0, 0}, Vec3{1}, 0, false, inner->CreateChild("Holder"));
    auto* collider = part->GetComponent<BoxCollider>();
    // Unrelated bodies elsewhere must not confuse the search.
    for (int i = 0; i < 3; ++i) AddBody(Box("Other", {float(10 + 3 * i), 0, 0}), true);

    EXPECT_EQ(collider->AttachedRigidbody(), innerBody);
    innerBody->SetEnabled(false);
    EXPECT_EQ(collider->AttachedRigidbody(), outerBody);
    outerBody->SetEnabled(false);
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    innerBody->SetEnabled(true);
    EXPECT_EQ(collider->AttachedRigidbody(), innerBody);
    outerBody->SetEnabled(true);
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    EXPECT_EQ(collider->AttachedRigidbody(), innerBody);
}

TEST_F(PhysicsTest, GroundSwitchedUnderRestingBodiesHoldsThemAtOnce) {
    // A pooled platform switches its ground off and another switches on in the
    // same place between two steps, or the same ground comes back (at once, or
    // a moment later a little lower). Bodies at rest, asleep or still awake,
    // must stand on it from the first step, not sink into it until their
    // broadphase bounds happen to be refreshed; with few bodies (the ground is
    // offered to each) and with many.
    struct Case {
        const char* name;
        bool sameGround;
        int stepsAway; // steps with no ground at all
        float drop;    // how much lower the ground comes back
    };
    const Case cases[] = {
        {"another ground in its place", false, 0, 0},
        {"the same ground back at once", true, 0, 0},
        {"the same ground back lower", true, 8, 2},
    };
    for (const Case& c : cases)
        for (int count : {3, 80})
            for (bool asleep : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << count << (asleep ? " asleep" : " awake"));
                PhysicsScene s;
                Node* ground = s.Ground(0);
                const std::vector<Node*> crates = CratesOnTheGround(s, count);
                s.Step(asleep ? 200 : 20);
                for (Node* crate : crates) ASSERT_EQ(crate->GetComponent<Rigidbody>()->IsSleeping(), asleep);
                std::vector<float> rest;
                for (Node* crate : crates) rest.push_back(crate->Position().y);
                ground->SetActive(false);
                if (!c.sameGround) {
                    s.Ground(0);
                } else {
                    s.Step(c.stepsAway);
                    ground->SetPosition(ground->Position() - Vec3{0, c.drop, 0});
                    ground->SetActive(true);
                }
                s.Step(c.drop > 0 ? 90 : 5);
                for (size_t i = 0; i < crates.size(); ++i)
                    EXPECT_NEAR(crates[i]->Position().y, rest[i] - c.drop, c.drop > 0 ? 0.01f : 0.005f);
            }
}

TEST_F(PhysicsTest, SwitchingCollidersOnAndOffTakesNoNewMemoryOnceWarm) {
    // A row of platforms with a trigger each and a crate resting on them, the
    // way a layer of the island lives and is cleared again. Bullet's proxies,
    // tree nodes and pairs come back from its free lists after the first round.
    std::vector<Node*> row;
    for (int i = 0; i < 16; ++i) {
        row.push_back(Box("Land", {float(i), -0.5f, 0}));
        row.push_back(Box("Trigger", {float(i), 0.5f, 0}, Vec3{1}, 0, true));
    }
    AddBody(Box("Crate", {3, 0.5f, 0}));
    auto cycle = [&] {
        for (Node* n : row) n->SetActive(false);
        Step();
        for (Node* n : row) n->SetActive(true);
        Step(3);
    };
    for (int i = 0; i < 30; ++i) cycle();
    const uint64_t before = engine::bullet_memory::SystemBlocks();
    ASSERT_GT(before, 0u) << "Bullet does not allocate through its free lists";
    for (int i = 0; i < 60; ++i) cycle();
    EXPECT_EQ(engine::bullet_memory::SystemBlocks(), before);
}

TEST_F(PhysicsTest, AColliderSwitchedOnAndMovedBeforeTheStepIsOnlyEverWhereItWasMoved) {
    // A pooled platform switches on where it was parked and is moved into its
    // layer at once: nothing may see it at the parking place, and a query
    // made before the next step already finds it in place.
    Node* parked = Box("Probe", {30, 0, 0}, Vec3{0.5f});
    AddBody(parked, true);
    Node* zone = Box("Zone", {30, 0, 0}, Vec3{2}, 0, true);
    zone->AddComponent<TriggerLog>(&log, "zone");
    zone->SetActive(false);
    Step();
    zone->SetActive(true);
    zone->SetPosition({0, 0, 0});
    const Collider* zoneCollider = zone->GetComponent<BoxCollider>();
    auto inPlace = physics->Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(inPlace.has_value());
    EXPECT_EQ(inPlace->collider, zoneCollider);
    auto atParking = physics->Raycast({30, 10, 0}, {0, -1, 0}); // finds the probe there, not the zone
    ASSERT_TRUE(atParking.has_value());
    EXPECT_NE(atParking->collider, zoneCollider);
    Step(3);
    EXPECT_TRUE(log.empty()) << log.front();
    // And it still works as a trigger where it now is.
    Node* visitor = Box("Visitor", {0, 0, 0}, Vec3{0.5f});
    AddBody(visitor, true);
    Step();
    const std::vector<std::string> expected = {"zone enter Visitor"};
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTest, ASwitchedOffColliderIsOutOfQueriesTriggersAndContactsWhereverItWaits) {
    // A platform's floor and trigger switched off stay where they were while
    // their object waits in the pool; a body's trigger passing there, a ray,
    // an overlap and a falling crate must all go through as if nothing were there.
    Node* floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    Node* zone = Box("Zone", {0, 2, 0}, Vec3{1}, 0, true);
    zone->AddComponent<TriggerLog>(&log, "zone");
    Step();
    floor->SetActive(false);
    zone->SetActive(false);
    Node* probe = Box("Probe", {0, 2, 0}, Vec3{0.5f}, 0, true);
    probe->AddComponent<TriggerLog>(&log, "probe");
    AddBody(probe, true);
    Node* crate = Box("Crate", {1, 0.6f, 1});
    AddBody(crate);
    Step(30);
    EXPECT_TRUE(log.empty()) << log.front();
    // Beside the probe and the crate, over the floor's place.
    EXPECT_FALSE(physics->Raycast({-1.5f, 10, -1.5f}, {0, -1, 0}, kUnlimitedDistance, kAllLayers, true).has_value());
    EXPECT_TRUE(physics->OverlapBox({-1.5f, -0.5f, -1.5f}, Vec3{0.4f}, Quat(1, 0, 0, 0)).empty());
    EXPECT_LT(crate->Position().y, -1.0f) << "the crate rests on a floor that is switched off";
    EXPECT_EQ(physics->ColliderCount(), 2u);
}

TEST_F(PhysicsTest, ASwitchedOffColliderMayOutliveItsWorld) {
    // Detached while switched off (tools and pools hand nodes over like this),
    // then its world goes first: deleting it afterwards touches nothing of it.
    std::unique_ptr<Node> kept;
    {
        PhysicsScene s;
        Node* n = s.Box("Kept", {0, 0, 0});
        s.Step();
        kept = n->Detach();
        ASSERT_NE(kept, nullptr);
        s.Step();
    }
    kept.reset();
    // And destroyed while switched off, inside its world.
    Node* gone = Box("Gone", {0, 0, 0});
    Step();
    gone->SetActive(false);
    gone->Destroy();
    Step();
    EXPECT_FALSE(physics->Raycast({0, 10, 0}, {0, -1, 0}).has_value());
    Box("Next", {5, 0, 0});
    Step();
    EXPECT_EQ(physics->ColliderCount(), 1u);
}
