/*
 * Checks how a trunk grid turns a slot number into a world position and moves its node's children
 * there. The fixture puts a grid of twelve unit slots on a scene root before each test. The tests
 * cover fill order, slots outside the grid, rotation and scale, and more children than slots.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/world/inventory/Trunk3DGrid.h"

using namespace game;
using engine::Vec3;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

struct GridFixture : ::testing::Test {
    engine::World world;
    engine::Node* node = world.Scenes().CreateScene("s").CreateRoot("Trunk");
    Trunk3DGrid* grid = nullptr;
    void SetUp() override {
        grid = node->AddComponent<Trunk3DGrid>();
        grid->size = {3, 2, 2};
        grid->xAmount = 3;
        grid->yAmount = 2;
        grid->zAmount = 2;
    }
};
} // namespace

TEST_F(GridFixture, SlotsFillAlongXThenZThenUp) {
    // Slot width, height and length are all 1 here: position = (k, i, j) - 0.5 offsets.
    struct Case {
        int slot;
        Vec3 at;
    };
    // Slot 11 is 1 * 6 + 1 * 3 + 2: upper level, second row along z, last column, hence (1, 0.5,
    // 0.5).
    const Case cases[] = {
        {0, {-1, -0.5f, -0.5f}}, {2, {1, -0.5f, -0.5f}},  {3, {-1, -0.5f, 0.5f}},
        {6, {-1, 0.5f, -0.5f}},  {11, {1, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) ExpectNear(grid->GetTargetPosition(c.slot), c.at);
}

TEST_F(GridFixture, SlotsOutsideTheGridAimAtTheNode) {
    node->SetPosition({5, 6, 7});
    for (int slot : {-1, 12, 13, 19}) ExpectNear(grid->GetTargetPosition(slot), {5, 6, 7});
    // Without columns there are no slots, so even slot 0 falls back to the node.
    grid->xAmount = 0;
    ExpectNear(grid->GetTargetPosition(0), {5, 6, 7});
}

TEST_F(GridFixture, RotationTurnsTheGridAndScaleDoesNotStretchIt) {
    node->SetPosition({10, 0, 0});
    node->SetLocalRotation(engine::math::Euler(0, 90, 0)); // +z now points along +x
    node->SetLocalScale({3, 3, 3});
    // Local (-1, -0.5, -0.5): right is -z in world, forward is +x.
    ExpectNear(grid->GetTargetPosition(0), {10 - 0.5f, -0.5f, 1});
}

TEST_F(GridFixture, LayoutPlacesChildrenInSiblingOrderAndLeavesTheOverflow) {
    std::vector<engine::Node*> items;
    for (int i = 0; i < 14; ++i) {
        engine::Node* item = node->CreateChild("Item" + std::to_string(i));
        item->SetPosition({100, 100, 100});
        items.push_back(item);
    }
    grid->UpdateLayout();
    for (int i = 0; i < 12; ++i) ExpectNear(items[i]->Position(), grid->GetTargetPosition(i));
    // The overflow stays put instead of gathering at the node, where GetTargetPosition aims for
    // slots 12 and 13.
    ExpectNear(items[12]->Position(), {100, 100, 100});
    ExpectNear(items[13]->Position(), {100, 100, 100});
}
