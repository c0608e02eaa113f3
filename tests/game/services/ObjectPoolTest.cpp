/*
 * Follows objects through the pool: GetOrCreate hands one out, Dispose puts it back under the
 * pool's node, and the next request for the same prototype gets it again. The fixture replaces
 * template loading with a factory that builds nodes by hand and counts them, so a test can tell
 * reuse from a new copy. Destroyed nodes go away only when the world runs a frame, so tests of
 * destruction advance one before checking.
 */
#include "game/services/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace game {
namespace {

struct Crate : PooledComponent {
    int disposeCalls = 0;
    void Dispose() override {
        ++disposeCalls;
        // The base call is what returns the object to its pool; without it the crate would be
        // counted but stay in use.
        PooledComponent::Dispose();
    }
};
// A second component type, used to show that ReleaseAll reaches beyond one template.
struct Barrel : PooledComponent {};

// Builds copies by hand: a node with the pooled component, the pose a template would give.
class PoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &world.Scenes().CreateScene("Test");
        poolNode = scene->CreateRoot("Pool");
        pool = poolNode->AddComponent<ObjectPool>();
        pool->SetTemplateFactory([this](const engine::Prefab& proto, engine::Node* parent) {
            ++created;
            engine::Node* node = parent ? parent->CreateChild("Copy") : scene->CreateRoot("Copy");
            // Scale 2 and a turn of 90 degrees differ from the unit pose, so a reused object that
            // kept them would be noticed.
            node->SetLocalScale(engine::Vec3(2, 2, 2));
            node->SetLocalEulerAngles(engine::Vec3(0, 90, 0));
            // Told apart by address, as the prefabs themselves are left empty. Both crate
            // prototypes therefore give a Crate.
            if (&proto == &barrelProto) node->AddComponent<Barrel>();
            else node->AddComponent<Crate>();
            return node;
        });
        holder = scene->CreateRoot("Holder");
        // Moved away from the origin, so local and world positions differ under it.
        holder->SetPosition(engine::Vec3(10, 0, 0));
    }

    engine::World world;
    engine::Scene* scene = nullptr;
    engine::Node* poolNode = nullptr;
    engine::Node* holder = nullptr;
    ObjectPool* pool = nullptr;
    engine::Prefab crateProto, otherCrateProto, barrelProto;
    int created = 0;
};

TEST_F(PoolFixture, DisposedObjectIsReusedActiveWithIdentityRotationAndUnitScale) {
    Crate* first = pool->GetOrCreate<Crate>(crateProto, holder);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNode().Parent(), holder);
    EXPECT_EQ(first->GetNode().LocalScale(), engine::Vec3(2, 2, 2)); // a new copy keeps the template pose
    first->GetNode().SetPosition(engine::Vec3(3, 4, 5));
    first->Dispose();
    EXPECT_TRUE(first->isFreeInPool);
    EXPECT_FALSE(first->GetNode().ActiveSelf());
    EXPECT_EQ(first->GetNode().Parent(), poolNode);
    // The world position survives the move from the holder to the pool node; only its local
    // position has to change for that.
    EXPECT_EQ(first->GetNode().Position(), engine::Vec3(3, 4, 5));

    Crate* again = pool->GetOrCreate<Crate>(crateProto, holder);
    EXPECT_EQ(again, first);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(again->isFreeInPool);
    EXPECT_TRUE(again->GetNode().ActiveSelf());
    EXPECT_EQ(again->GetNode().Parent(), holder);
    EXPECT_EQ(again->GetNode().LocalScale(), engine::Vec3(1, 1, 1));
    engine::Quat r = again->GetNode().Rotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 for identity.
    EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-5f);
}

TEST_F(PoolFixture, FreeListIsLastInFirstOut) {
    Crate* a = pool->GetOrCreate<Crate>(crateProto, holder);
    Crate* b = pool->GetOrCreate<Crate>(crateProto, holder);
    a->Dispose();
    b->Dispose();
    // b was released last and so comes out first, then a.
    EXPECT_EQ(pool->GetOrCreate<Crate>(crateProto, holder), b);
    EXPECT_EQ(pool->GetOrCreate<Crate>(crateProto, holder), a);
}

TEST_F(PoolFixture, PrototypesOfTheSameTypeHaveSeparateLists) {
    Crate* a = pool->GetOrCreate<Crate>(crateProto, holder);
    a->Dispose();
    Crate* b = pool->GetOrCreate<Crate>(otherCrateProto, holder);
    // The free lists go by prototype, not by component type: a stays free although another Crate
    // was asked for.
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->FreeCount(crateProto), 1u);
}

TEST_F(PoolFixture, NullParentRecyclesUnderThePoolButCreatesAtTheSceneRoot) {
    Crate* fresh = pool->GetOrCreate<Crate>(crateProto, nullptr);
    // The factory made this one and, given no parent, put it at the scene root. A recycled object
    // already sits under the pool node and stays there.
    EXPECT_EQ(fresh->GetNode().Parent(), nullptr);
    fresh->Dispose();
    Crate* recycled = pool->GetOrCreate<Crate>(crateProto, nullptr);
    EXPECT_EQ(recycled->GetNode().Parent(), poolNode);
    EXPECT_TRUE(recycled->GetNode().ActiveSelf());
}

TEST_F(PoolFixture, DisposingTwiceNeverListsAnObjectTwice) {
    Crate* a = pool->GetOrCreate<Crate>(crateProto, holder);
    a->Dispose();
    // The second call finds the object already free and must not list it again, or two later
    // requests would get the same crate.
    a->Dispose();
    EXPECT_EQ(pool->FreeCount(crateProto), 1u);
    Crate* first = pool->GetOrCreate<Crate>(crateProto, holder);
    Crate* second = pool->GetOrCreate<Crate>(crateProto, holder);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a); // one object, one owner
}

TEST_F(PoolFixture, ReleasingAnUnknownTemplateOnlyWarns) {
    engine::Node* stray = scene->CreateRoot("Stray");
    Crate* crate = stray->AddComponent<Crate>();
    // Ties the crate to the pool by hand, with a prototype for which the pool has handed out
    // nothing.
    crate->InitForPool(pool, &crateProto, crate);
    // Has to exist before Dispose, since it catches what is logged during its lifetime.
    engine::LogCapture log;
    crate->Dispose();
    EXPECT_TRUE(log.Contains("Object type for release to pool was not registered", engine::ELogLevel::Warning));
    EXPECT_FALSE(crate->isFreeInPool);
    // The refused release leaves the node where it was, not under the pool node.
    EXPECT_EQ(stray->Parent(), nullptr);
    EXPECT_THROW(pool->MarkAsUsed(*crate), std::logic_error);
}

TEST_F(PoolFixture, ReleaseAllFreesEveryTemplateThroughDispose) {
    std::vector<Crate*> crates;
    for (int i = 0; i < 3; ++i) crates.push_back(pool->GetOrCreate<Crate>(crateProto, holder));
    Barrel* barrel = pool->GetOrCreate<Barrel>(barrelProto, holder);
    pool->ReleaseAll();
    for (Crate* c : crates) {
        // The counter sits in the override, so 1 shows that ReleaseAll went through Dispose once
        // for each crate and did not just move the nodes.
        EXPECT_EQ(c->disposeCalls, 1);
        EXPECT_TRUE(c->isFreeInPool);
        EXPECT_FALSE(c->GetNode().ActiveSelf());
        EXPECT_EQ(c->GetNode().Parent(), poolNode);
    }
    EXPECT_TRUE(barrel->isFreeInPool);
    EXPECT_EQ(pool->UsedCount(crateProto), 0u);
    EXPECT_EQ(pool->FreeCount(crateProto), 3u);
}

TEST_F(PoolFixture, AfterWipeEveryRequestCreatesANewObject) {
    Crate* used = pool->GetOrCreate<Crate>(crateProto, holder);
    Crate* freed = pool->GetOrCreate<Crate>(crateProto, holder);
    freed->Dispose();
    pool->Wipe();
    world.Frame(0.016f); // destruction takes effect at the end of the frame
    EXPECT_EQ(holder->ChildCount(), 0u) << "the handed-out object is destroyed";
    EXPECT_EQ(freed->GetNode().Parent(), poolNode) << "free objects are not destroyed";
    (void)used;
    // The crate freed before the wipe still exists but is no longer listed, so the next request
    // has to raise the count by one.
    int before = created;
    pool->GetOrCreate<Crate>(crateProto, holder);
    EXPECT_EQ(created, before + 1);
}

TEST_F(PoolFixture, WarmUpFillsTheFreeList) {
    pool->WarmUp<Crate>(crateProto, holder, 3);
    // Asking for 0 adds nothing, so the count stays at 3.
    pool->WarmUp<Crate>(crateProto, holder, 0);
    EXPECT_EQ(pool->FreeCount(crateProto), 3u);
    pool->GetOrCreate<Crate>(crateProto, holder);
    // Still 3 after a request, because that one was served from the warmed-up list.
    EXPECT_EQ(created, 3);
}

TEST_F(PoolFixture, AnObjectDestroyedElsewhereLeavesThePool) {
    Crate* a = pool->GetOrCreate<Crate>(crateProto, holder);
    a->GetNode().Destroy();
    world.Frame(0.016f);
    // The pool drops the object by itself once the node is destroyed; nobody called Dispose on it.
    EXPECT_EQ(pool->UsedCount(crateProto), 0u);
    pool->ReleaseAll(); // would touch a deleted object if it were still listed
}

} // namespace
} // namespace game
