#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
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
    b->SetParent(a, true);
    ExpectNear(b->Position(), {1, 1, 1});
    ExpectNear(b->LocalPosition(), {-4, 1, 1});
    b->SetParent(nullptr, false);
    ExpectNear(b->Position(), {-4, 1, 1});
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(scene.Roots().back().get(), b);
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
    body->SetAsLastSibling();
    EXPECT_EQ(seat->SiblingIndex(), 0u);
    root->LookAt({0, 0, -5});
    ExpectNear(root->Forward(), {0, 0, -1});
    const Vec3 e = math::ToEuler(math::Euler(20, 30, 40));
    ExpectNear(e, {20, 30, 40});
}
