/*
 * Checks the arithmetic that fills boxes with platforms. A bound's size gives its columns, rows
 * and layers, stacked bounds share one running layer index, and the upper corner of a bound gives
 * the position of each platform in it.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/world/PlatformBound.h"
#include "game/world/PlatformLayout.h"

using namespace game;
using engine::Vec3;

namespace {
// The list only points at components on nodes that live in the world beside it, so the two have to
// be kept together.
struct Bounds {
    engine::World world;
    std::vector<PlatformBound*> list;
    PlatformBound* Add(Vec3 centre, Vec3 size) {
        engine::Node* node = world.Scenes().CreateScene("b" + std::to_string(list.size())).CreateRoot("Bound");
        node->SetPosition(centre);
        auto* bound = node->AddComponent<PlatformBound>();
        bound->size = size;
        list.push_back(bound);
        return bound;
    }
};
} // namespace

TEST(PlatformBound, CountsAreFlooredQuotientsPerAxis) {
    Bounds b;
    PlatformBound* bound = b.Add({0, 0, 0}, {4.5f, 1, 3});
    // 4.5 units of x hold four whole platforms of size 1, and the half left over is dropped.
    EXPECT_EQ(bound->CalculateLayerColumns(1), 4);
    EXPECT_EQ(bound->CalculateLayerRows(1), 3);
    EXPECT_EQ(bound->CalculateLayersCount(1), 1);
    EXPECT_EQ(bound->CalculateLayerColumns(5), 0);
    EXPECT_EQ(bound->CalculateLayerColumns(0), 0); // no division by zero
    EXPECT_EQ(bound->CalculateLayersCount(-1), 0);
}

TEST(PlatformLayout, LayersMapToStackedBoundsAndPastTheLastToItsBottom) {
    Bounds b;
    b.Add({0, 0, 0}, {4, 3, 4});
    b.Add({0, -2.5f, 0}, {2, 2, 2});
    struct Case {
        int layer, bound, idx;
        bool below;
    };
    // The first bound is 3 high and takes layers 0 to 2, the second is 2 high and takes 3 and 4.
    // Layer 4 is therefore index 4 - 3 = 1. From layer 5 on the index stays at 1, and only
    // belowLast tells it from the real layer 4.
    const Case cases[] = {{0, 0, 0, false}, {2, 0, 2, false}, {3, 1, 0, false}, {4, 1, 1, false},
                          {5, 1, 1, true},  {6, 1, 1, true},  {1000, 1, 1, true}};
    for (const auto& c : cases) {
        const BoundIndexes r = platform_layout::LayerIndexToBoundIndexes(b.list, 1.0f, c.layer);
        EXPECT_EQ(r.boundIdx, c.bound) << c.layer;
        EXPECT_EQ(r.idxInBound, c.idx) << c.layer;
        EXPECT_EQ(r.belowLast, c.below) << c.layer;
    }
    EXPECT_EQ(platform_layout::MaxLayersCount(b.list, 1.0f), 5);
}

TEST(PlatformLayout, NoBoundsMapsToNothing) {
    EXPECT_EQ(platform_layout::LayerIndexToBoundIndexes({}, 1.0f, 0).boundIdx, -1);
}

TEST(PlatformLayout, PlatformsStartHalfAPlatformInsideTheFarUpperRightCorner) {
    Bounds b;
    PlatformBound* bound = b.Add({0, 0, 0}, {4.5f, 1, 3});
    const Vec3 fur = bound->FURCorner();
    EXPECT_EQ(fur, Vec3(2.25f, 0.5f, 1.5f));
    const Vec3 size{1, 1, 1};
    // Half a platform is taken off each axis: 2.25 - 0.5 = 1.75, 0.5 - 0.5 = 0 and 1.5 - 0.5 = 1.
    // Columns then step towards -x, rows towards -z and layers down.
    EXPECT_EQ(platform_layout::PlatformPosition(fur, size, 0, 0, 0), Vec3(1.75f, 0, 1));
    // Last column and row: the half-unit remainder stays empty on the -x side.
    EXPECT_EQ(platform_layout::PlatformPosition(fur, size, 3, 2, 0), Vec3(-1.25f, 0, -1));
    // One index past the bottom row: solid ground below the bound.
    EXPECT_EQ(platform_layout::PlatformPosition(fur, size, 0, 0, 1), Vec3(1.75f, -1, 1));
}
