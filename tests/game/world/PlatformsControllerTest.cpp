/*
 * Checks how the underground is laid out in layers of platforms inside box-shaped bounds, and how
 * breaking platforms moves the dig down. A test builds a controller, starts generation at a chosen
 * layer and then breaks platforms, one at a time or a whole layer. The fixture's recorded signals
 * show the order of events as text such as "digging 0" and "changed 1", while positions, layer
 * indices and pool counts show the state left behind. Setup must come before StartGeneration, and
 * world time must advance before broken platforms count as returned to the pool.
 */
#include "game/world/PlatformsController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/world/Platform.h"
#include "game/world/PlatformsLayer.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_test {
namespace {

// Four materials, so layers from 3 on are clamped; platforms carry nothing.
constexpr const char* kFourMaterials = R"({
  "type": "LevelPlatformsConfig",
  "dropTypeMaterial": [
    { "MaterialType": "Grass", "ActiveMaterial": "world-platform-grass-active",
      "InactiveMaterial": "world-platform-grass-inactive" },
    { "MaterialType": "Gold", "ActiveMaterial": "world-platform-gold-active",
      "InactiveMaterial": "world-platform-gold-inactive" }
  ],
  "layerMaterials": ["Grass", "Dirt", "Rock", "Gold"],
  "tiersData": [ { "StartLayerIdx": 0, "Tier": 0 }, { "StartLayerIdx": 2, "Tier": 1 } ]
})";
constexpr const char* kNothingDrops = R"({ "type": "PlatformsDropConfig", "dropItemsDatas": [] })";

class PlatformsControllerTest : public WorldFixture {
protected:
    // The drop config has no rows, so breaking a platform yields no item that could disturb the
    // signals or pool counts. `pregenerate` is the number of layers kept waiting under the active
    // one: 1 gives two entries in Layers(), 0 gives one and 2 gives three.
    PlatformsController& Make(const std::vector<BoundSpec>& bounds, int pregenerate = 1) {
        AddAsset<LevelPlatformsConfig>("test-four-materials", kFourMaterials);
        const auto& nothing = AddAsset<PlatformsDropConfig>("test-nothing-drops", kNothingDrops);
        PlatformsController& c = MakeController(bounds, "test-four-materials", pregenerate);
        c.SetServices(&bus, pool, &nothing);
        return c;
    }

    // Breaks every platform of the active layer (the debug operation) and lets
    // the switch-offs run, so the platforms are back in the pool.
    void ClearActiveLayer(PlatformsController& c) {
        // Destruction and the layer change happen at once, but the switch-offs need world time.
        // Without the advance, the broken platforms would still be counted as used.
        c.DebugDestructActiveLayer();
        world.Advance(1.0f);
    }
};

// A 2 x 2 underground, 3 layers deep, centred so that its far-upper-right corner is (1, 0, 1).
const BoundSpec kSmall{{2, 3, 2}, {0, -1.5f, 0}};

TEST_F(PlatformsControllerTest, TwoBoundsMapLayersAndRefillTheBottomRowBelowTheLast) {
    // Heights 3 and 2 with platform height 1: layers 0-2 in the first, 3-4 in the second.
    PlatformsController& c = Make({{{2, 3, 2}, {0, -1.5f, 0}}, {{2, 2, 2}, {0, -4.0f, 0}}});
    EXPECT_EQ(c.CalculateMaxLayersCount(), 5);
    EXPECT_FLOAT_EQ(c.OffsetPerLayer(), -1.0f);

    c.StartGeneration(5);
    ASSERT_EQ(c.Layers().size(), 2u);
    EXPECT_TRUE(c.Layers()[0]->BelowLast());
    EXPECT_TRUE(c.Layers()[1]->BelowLast());
    // The second bound's bottom row is centred at y = -4.5; layers past it wait
    // one row lower and the active one has moved up into that row.
    for (Platform* p : c.Layers()[0]->Platforms()) EXPECT_FLOAT_EQ(p->Position().y, -4.5f);
    for (Platform* p : c.Layers()[1]->Platforms()) EXPECT_FLOAT_EQ(p->Position().y, -5.5f);

    ClearActiveLayer(c);
    // The two numbers differ on purpose: digging reports the index clamped to the last of the four
    // materials, 3, while the change carries the real next layer, 6.
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"digging 3", "changed 6 below"}));
    EXPECT_EQ(c.CurrentLayer(), 6);
    for (Platform* p : c.Layers()[0]->Platforms()) EXPECT_FLOAT_EQ(p->Position().y, -4.5f);
}

// The bound runs from y 0 down to -3, so layer 1 is its middle row, centred at -1.5. Platform
// centres sit half a unit inside the corner (1, 0, 1), which puts the first one at x 0.5 and z
// 0.5.
TEST_F(PlatformsControllerTest, LayerPositionsWithinTheFirstBound) {
    PlatformsController& c = Make({kSmall});
    c.StartGeneration(1);
    ASSERT_EQ(c.Layers().size(), 2u);
    EXPECT_EQ(c.Layers()[0]->LayerIdx(), 1);
    EXPECT_FALSE(c.Layers()[0]->BelowLast());
    const auto& platforms = c.Layers()[0]->Platforms();
    ASSERT_EQ(platforms.size(), 4u);
    // From the far-upper-right corner towards -x, then the next row towards -z.
    EXPECT_EQ(platforms[0]->Position(), engine::Vec3(0.5f, -1.5f, 0.5f));
    EXPECT_EQ(platforms[1]->Position(), engine::Vec3(-0.5f, -1.5f, 0.5f));
    EXPECT_EQ(platforms[2]->Position(), engine::Vec3(0.5f, -1.5f, -0.5f));
    EXPECT_EQ(platforms[3]->Position(), engine::Vec3(-0.5f, -1.5f, -0.5f));
}

TEST_F(PlatformsControllerTest, ClampedLayerReportsTheLastMaterialWhileTheChangeCarriesTheRealDepth) {
    // A footprint of 1 x 1 holds a single platform per layer, so one Destruct call is enough to
    // clear a layer.
    PlatformsController& c = Make({{{1, 20, 1}, {0.5f, -10, 0.5f}}});
    c.StartGeneration(6);
    ClearActiveLayer(c); // layer 6 (clamped to 3) cleared; layer 7 becomes active
    ASSERT_FALSE(c.Layers().empty());
    PlatformsLayer& seventh = *c.Layers()[0];
    EXPECT_EQ(seventh.LayerIdx(), 3);
    EXPECT_EQ(seventh.Platforms()[0]->Material(), EPlatformMaterialType::Gold);
    // The second tier starts at layer 2 and has no successor, so it covers this layer too.
    EXPECT_EQ(seventh.Platforms()[0]->TierData().Tier, 1);
    // Clearing layer 6 has already recorded signals; they are dropped so that the check below sees
    // only those of layer 7.
    signals.entries.clear();
    seventh.Platforms()[0]->Destruct(false);
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"digging 3", "changed 8"}));
    EXPECT_EQ(c.CurrentLayer(), 8);
}

TEST_F(PlatformsControllerTest, FirstDestructionThatIsAlsoTheLastFiresStartDiggingOnceThenTheChange) {
    PlatformsController& c = Make({{{1, 3, 1}, {0.5f, -1.5f, 0.5f}}});
    c.StartGeneration(0);
    ASSERT_EQ(c.GetCurrentLayerPlatforms().size(), 1u);
    c.GetCurrentLayerPlatforms()[0]->Destruct(false);
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"digging 0", "changed 1"}));
    // The delayed switch-off of the broken platform must not report the layer a second time, so
    // the count has to stay at 2.
    world.Advance(1.0f);
    EXPECT_EQ(signals.entries.size(), 2u);
}

TEST_F(PlatformsControllerTest, StartDiggingFiresOncePerLayer) {
    PlatformsController& c = Make({kSmall});
    c.StartGeneration(0);
    // This is a reference to the controller's live list, which shrinks as platforms break. Index 3
    // goes first because after one removal only indices 0 to 2 remain.
    auto& active = c.GetCurrentLayerPlatforms();
    active[3]->Destruct(false);
    active[0]->Destruct(false);
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"digging 0"}));
    EXPECT_EQ(active.size(), 2u); // the live list lost the two broken platforms
}

// With nothing waiting below, the next layer has to be created during the clear itself. It must
// come out active and in its own row, the middle one at y -1.5.
TEST_F(PlatformsControllerTest, WithoutPregeneratedLayersClearingGeneratesAndActivatesTheNextDirectly) {
    PlatformsController& c = Make({kSmall}, 0);
    c.StartGeneration(0);
    ASSERT_EQ(c.Layers().size(), 1u);
    ClearActiveLayer(c);
    ASSERT_EQ(c.Layers().size(), 1u);
    EXPECT_EQ(c.CurrentLayer(), 1);
    EXPECT_EQ(c.Layers()[0]->LayerIdx(), 1);
    for (Platform* p : c.GetCurrentLayerPlatforms()) {
        EXPECT_TRUE(p->IsActive());
        EXPECT_FLOAT_EQ(p->Position().y, -1.5f);
    }
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"digging 0", "changed 1"}));
}

TEST_F(PlatformsControllerTest, BoundWithARemainderLeavesItEmptyOnTheMinusXSide) {
    PlatformsController& c = Make({{{4.5f, 1, 3}, {0, -0.5f, 0}}}, 0);
    c.StartGeneration(0);
    const auto& platforms = c.GetCurrentLayerPlatforms();
    ASSERT_EQ(platforms.size(), 12u); // 3 rows of 4 columns
    float minX = 100;
    for (Platform* p : platforms) minX = std::min(minX, p->Position().x);
    // The right edge is at 4.5 / 2 = 2.25, the first centre half a unit inside it at 1.75, and the
    // fourth column three units further on at -1.25.
    EXPECT_FLOAT_EQ(minX, 2.25f - 0.5f - 3.0f); // the half unit at x in [-2.25, -1.75] stays empty
}

TEST_F(PlatformsControllerTest, ClearedLayersGoBackToThePoolAndTheWindowKeepsItsSize) {
    PlatformsController& c = Make({{{2, 50, 2}, {0, -25, 0}}}, 2);
    c.StartGeneration(0);
    for (int i = 0; i < 5; ++i) ClearActiveLayer(c);
    EXPECT_EQ(c.CurrentLayer(), 5);
    EXPECT_EQ(c.Layers().size(), 3u);
    const engine::Prefab& proto = PrefabOf("platform");
    // Three layers of 2 x 2 platforms are in use. The five clears have laid layers 0 to 7, which
    // is 32 platforms, out of only 16 pooled objects.
    EXPECT_EQ(pool->UsedCount(proto), 12u);
    EXPECT_EQ(pool->FreeCount(proto), 4u); // never more than one cleared layer's worth is made extra
}

TEST_F(PlatformsControllerTest, GroundBelowStaysUnderTheDeepestLayerAsTheDigGoesDown) {
    PlatformsController& c = Make({{{2, 3, 2}, {0, -1.5f, 0}}}, 2);
    engine::Node* ground = Floor(0, {4, 0, 7}, {2, 1, 2});
    c.groundBelow = ground;
    float bottom = 1;
    // Before generation there is no layer to measure, so the call returns false and its output
    // must not be used.
    EXPECT_FALSE(c.DeepestLayerBottom(bottom));
    c.StartGeneration(0);
    ASSERT_TRUE(c.DeepestLayerBottom(bottom));
    EXPECT_FLOAT_EQ(bottom, -3.0f); // layers 0, 1 and 2
    // Only the height follows the layers; x and z stay where the ground was placed.
    EXPECT_EQ(ground->Position(), engine::Vec3(4, -3, 7));
    // Past the bound's three rows the stack goes on below it, and so does the ground.
    for (int i = 0; i < 4; ++i) ClearActiveLayer(c);
    ASSERT_TRUE(c.DeepestLayerBottom(bottom));
    // Layer 4 is now active in the bottom row at -2.5, and the waiting layers share the row below
    // it at -3.5. Half a platform lower gives -4, so the ground stops sinking there however deep
    // the dig goes.
    EXPECT_FLOAT_EQ(bottom, -4.0f);
    EXPECT_EQ(ground->Position(), engine::Vec3(4, -4, 7));
}

TEST_F(PlatformsControllerTest, ABoundTooSmallForOnePlatformIsReportedByName) {
    // The capture exists before the controller is built, so warnings from setup are counted as
    // well as those from generation.
    engine::LogCapture log;
    PlatformsController& c = Make({{{0.5f, 2, 3}, {0, -1, 0}}});
    c.StartGeneration(0);
    EXPECT_TRUE(c.GetCurrentLayerPlatforms().empty());
    ASSERT_EQ(log.Count(engine::ELogLevel::Warning), 1); // once per bound, not once per layer
    EXPECT_TRUE(log.Contains("Island/Platforms/Bound0", engine::ELogLevel::Warning));
    EXPECT_TRUE(log.Contains("can never be cleared", engine::ELogLevel::Warning));
}

TEST_F(PlatformsControllerTest, MissingConfigurationIsAnErrorInsteadOfACrash) {
    engine::LogCapture log;
    PlatformsController& c = Make({kSmall});
    // Make has already supplied a valid config, so it is taken away again just before generation
    // needs it.
    c.SetData(nullptr);
    c.StartGeneration(0);
    EXPECT_TRUE(c.Layers().empty());
    EXPECT_TRUE(c.GetCurrentLayerPlatforms().empty());
    EXPECT_TRUE(log.Contains("no levelPlatformsConfig", engine::ELogLevel::Error));
}

TEST_F(PlatformsControllerTest, AStartLayerNearTheIntegerLimitIsReportedAndStartsAtTheDeepestLayer) {
    engine::LogCapture log;
    PlatformsController& c = Make({kSmall});
    // This is the largest 32-bit int, where adding one to reach the next layer would overflow. The
    // start is therefore limited to kDeepestLayer.
    c.StartGeneration(2147483647);
    EXPECT_TRUE(log.Contains("start layer 2147483647 is beyond the deepest layer", engine::ELogLevel::Error));
    EXPECT_EQ(c.CurrentLayer(), PlatformsController::kDeepestLayer);
    ASSERT_EQ(c.Layers().size(), 2u);
    ClearActiveLayer(c);
    // The limit applies to the starting layer only: digging goes on past it, which needs
    // kDeepestLayer to leave room for further increments.
    EXPECT_EQ(c.CurrentLayer(), PlatformsController::kDeepestLayer + 1);
}

TEST_F(PlatformsControllerTest, DebugRandomDestructionBreaksOneActivePlatform) {
    PlatformsController& c = Make({kSmall});
    c.StartGeneration(0);
    c.DebugDestructRandomPlatform();
    EXPECT_EQ(c.GetCurrentLayerPlatforms().size(), 3u);
    // Three of the four platforms remain, so the layer has been started but not cleared and no
    // change is recorded.
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"digging 0"}));
}

} // namespace
} // namespace game::world_test
