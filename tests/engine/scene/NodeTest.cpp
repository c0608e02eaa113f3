/*
 * Covers the node tree: how world poses follow from the parents, how nodes change parents and
 * sibling order, when a transform counts as changed, and how components are looked up by type.
 * Each test builds a small tree in a fresh World and reads the results straight after a change,
 * without running a frame. Poses, links, versions and lookups therefore have to be up to date as
 * soon as the changing call returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// Allows an absolute error of 1e-4 per axis. A failure is reported at the lines in here, so the
// calling check has to be found from the test name and the values.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Node, WorldTransformComposesParentPoseAndScale) {
    World world;
    Node* parent = world.Scenes().CreateScene("s").CreateRoot("p");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(math::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    Node* child = parent->CreateChild("c");
    child->SetLocalPosition({0, 0, 1});
    // +Z of a parent yawed 90° points along +X; scale doubles the offset.
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(parent->InverseTransformPoint(child->Position()), {0, 0, 1});
    // The way back: (10, 4, 0) less the parent's (10, 0, 0) is (0, 4, 0); the yaw leaves Y alone
    // and the scale of 2 halves it to (0, 2, 0).
    child->SetPosition({10, 4, 0});
    ExpectNear(child->LocalPosition(), {0, 2, 0});
}

TEST(Node, ReparentKeepsWorldPoseOrLocalPose) {
    World world;
    Scene& scene = world.Scenes().CreateScene("s");
    Node* a = scene.CreateRoot("a");
    a->SetLocalPosition({5, 0, 0});
    Node* b = scene.CreateRoot("b");
    b->SetLocalPosition({1, 1, 1});
    // true keeps the world pose, so the local position becomes (1, 1, 1) - (5, 0, 0) = (-4, 1, 1).
    // false further down keeps that local value, which for a root is also the world position.
    b->SetParent(a, true);
    ExpectNear(b->Position(), {1, 1, 1});
    ExpectNear(b->LocalPosition(), {-4, 1, 1});
    b->SetParent(nullptr, false);
    ExpectNear(b->Position(), {-4, 1, 1});
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(scene.Roots().back().get(), b);
}

TEST(Node, ACycleIsRefusedWithAnErrorAndTheTreeKept) {
    World world;
    Scene& scene = world.Scenes().CreateScene("s");
    Node* a = scene.CreateRoot("a");
    Node* b = a->CreateChild("b");
    Node* c = b->CreateChild("c");
    // Each move would put a node under itself or under one of its own descendants: a under itself,
    // its child and its grandchild, then b under its child.
    struct Case {
        Node* moved;
        Node* under;
    } cases[] = {{a, a}, {a, b}, {a, c}, {b, c}};
    for (const Case& k : cases) {
        // Fresh for each case, so the message of an earlier refusal cannot satisfy this one.
        LogCapture log;
        k.moved->SetParent(k.under, true);
        EXPECT_TRUE(log.Contains("cannot move node '" + k.moved->Name() + "' under '" + k.under->Name() + "'",
                                 ELogLevel::Error))
            << k.moved->Name() << " under " << k.under->Name();
        EXPECT_TRUE(log.Contains("engine/scene/Node.cpp:")) << "the message says where it was refused";
        EXPECT_EQ(a->Parent(), nullptr);
        EXPECT_EQ(b->Parent(), a);
        EXPECT_EQ(c->Parent(), b);
        ASSERT_EQ(scene.Roots().size(), 1u);
        EXPECT_EQ(scene.Roots().front().get(), a);
    }
    // A legal move still goes through, silently.
    LogCapture log;
    c->SetParent(a, true);
    EXPECT_EQ(c->Parent(), a);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Node, FindSiblingOrderAndLookAt) {
    World world;
    Node* root = world.Scenes().CreateScene("s").CreateRoot("root");
    Node* body = root->CreateChild("Body");
    body->CreateChild("Wheel");
    Node* seat = root->CreateChild("Seat");
    EXPECT_EQ(root->Find("Body/Wheel")->Name(), "Wheel");
    EXPECT_EQ(root->Find("Body/Nope"), nullptr);
    EXPECT_EQ(body->SiblingIndex(), 0u);
    // Body was the first of two; moving it to the end shifts Seat down to index 0.
    body->SetAsLastSibling();
    EXPECT_EQ(seat->SiblingIndex(), 0u);
    root->LookAt({0, 0, -5});
    ExpectNear(root->Forward(), {0, 0, -1});
    const Vec3 e = math::ToEuler(math::Euler(20, 30, 40));
    ExpectNear(e, {20, 30, 40});
}

TEST(Node, TransformVersionSeesEveryMoveSinceItWasLastRead) {
    // Physics and rendering skip nodes whose version they have seen. A move
    // of an ancestor of a subtree that is already stale must still show.
    World world;
    Node* root = world.Scenes().CreateScene("s").CreateRoot("root");
    Node* mid = root->CreateChild("mid");
    Node* leaf = mid->CreateChild("leaf");
    const uint32_t seen = leaf->TransformVersion();
    EXPECT_EQ(leaf->TransformVersion(), seen) << "reading again without a move";

    mid->SetLocalPosition({1, 0, 0});
    root->SetLocalPosition({0, 2, 0}); // the subtree is stale already
    // Two moves since the last read need only show up as a change, so the versions are compared
    // for inequality and not for a count.
    const uint32_t afterTwo = leaf->TransformVersion();
    EXPECT_NE(afterTwo, seen);
    ExpectNear(leaf->Position(), {1, 2, 0});

    root->SetLocalRotation(math::Euler({0, 90, 0}));
    EXPECT_NE(leaf->TransformVersion(), afterTwo);
    // The yaw turns mid's offset (1, 0, 0) into (0, 0, -1); root's own position (0, 2, 0) is not
    // rotated.
    ExpectNear(leaf->Position(), {0, 2, -1});
    // Rotation and scale follow the same cached pose.
    EXPECT_NEAR(glm::dot(leaf->Rotation(), math::Euler({0, 90, 0})), 1.0f, 1e-5f);
    root->SetLocalScale({2, 2, 2});
    ExpectNear(leaf->LossyScale(), {2, 2, 2});
    // The scale doubles only the offset, so z goes from -1 to -2 while root's y of 2 stays.
    ExpectNear(leaf->Position(), {0, 2, -2});

    // Moving under a new parent counts as a move of the whole subtree.
    const uint32_t beforeReparent = leaf->TransformVersion();
    Node* other = root->CreateChild("other");
    other->SetLocalPosition({0, 5, 0});
    mid->SetParent(other, false);
    EXPECT_NE(leaf->TransformVersion(), beforeReparent);
}

namespace {
// Component classes shaped like the game's: an interface beside Component, a
// base with two concrete kinds, and one class carrying two interfaces, so a
// lookup has to cross-cast at an offset.
struct ICollects {
    virtual ~ICollects() = default;
    virtual int Collects() const = 0;
};
struct IGlows {
    virtual ~IGlows() = default;
    virtual int Glow() const = 0;
};
struct Vehicle : Component {
    int wheels = 0;
};
struct Car final : Vehicle, ICollects {
    int Collects() const override { return 7; }
};
struct Truck final : Vehicle {};
struct Lamp final : Component, IGlows, ICollects {
    int Glow() const override { return 3; }
    int Collects() const override { return 9; }
};
} // namespace

TEST(Node, ComponentLookupsFindWhatDynamicCastFindsEveryTime) {
    World world;
    Scene& scene = world.Scenes().CreateScene("s");
    Node* root = scene.CreateRoot("root");
    Node* a = root->CreateChild("a");
    Node* b = a->CreateChild("b");
    Car* car = a->AddComponent<Car>();
    Truck* truck = b->AddComponent<Truck>();
    Lamp* lamp = b->AddComponent<Lamp>();
    // Twice: the second round answers from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const Node* n : {root, a, b})
            for (const auto& c : n->Components()) {
                // dynamic_cast is the reference: for matches, misses and interfaces at an offset,
                // ComponentCast must give the same address or null, in the first round and in the
                // second.
                EXPECT_EQ(ComponentCast<Vehicle>(c.get()), dynamic_cast<Vehicle*>(c.get()));
                EXPECT_EQ(ComponentCast<ICollects>(c.get()), dynamic_cast<ICollects*>(c.get()));
                EXPECT_EQ(ComponentCast<IGlows>(c.get()), dynamic_cast<IGlows*>(c.get()));
                EXPECT_EQ(ComponentCast<Truck>(c.get()), dynamic_cast<Truck*>(c.get()));
            }
        EXPECT_EQ(b->GetComponent<Vehicle>(), truck);
        // truck was added to b first but has no ICollects, so the search moves on to lamp. The
        // static_cast gives the address of that base for the comparison.
        EXPECT_EQ(b->GetComponent<ICollects>(), static_cast<ICollects*>(lamp));
        EXPECT_EQ(b->GetComponent<IGlows>()->Glow(), 3);
        EXPECT_EQ(b->GetComponent<ICollects>()->Collects(), 9);
        EXPECT_EQ(b->GetComponent<Car>(), nullptr);
        EXPECT_EQ(b->GetComponentInParent<Car>(), car);
        // The upward search starts at the node itself: car sits on a.
        EXPECT_EQ(a->GetComponentInParent<ICollects>()->Collects(), 7);
        EXPECT_EQ(root->GetComponentInParent<Vehicle>(), nullptr);
        EXPECT_EQ(root->GetComponentInChildren<IGlows>(), static_cast<IGlows*>(lamp));
        EXPECT_EQ(ComponentCast<Vehicle>(nullptr), nullptr);
    }
    // A component on its way out is no longer found.
    truck->Destroy();
    // The lookup skips truck at once, with no frame in between, and the upward search passes it to
    // reach car on a.
    EXPECT_EQ(b->GetComponent<Vehicle>(), nullptr);
    EXPECT_EQ(b->GetComponentInParent<Vehicle>(), static_cast<Vehicle*>(car));
}
