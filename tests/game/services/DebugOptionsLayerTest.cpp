// The layer options on a real island's platforms.
#include <gtest/gtest.h>

#include "engine/debug/DebugPanel.h"
#include "engine/di/Container.h"
#include "game/services/debug/DebugInstaller.h"
#include "game/world/PlatformsController.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_test {
namespace {

// Four platforms a layer, three layers; nothing drops.
constexpr const char* kPlainConfig = R"({
  "type": "LevelPlatformsConfig",
  "dropTypeMaterial": [ { "MaterialType": "Grass", "ActiveMaterial": "world-platform-grass-active",
                          "InactiveMaterial": "world-platform-grass-inactive" } ],
  "layerMaterials": ["Grass"],
  "tiersData": [ { "StartLayerIdx": 0, "Tier": 0 } ]
})";
// An empty drop list, so broken platforms leave no items behind.
constexpr const char* kNothingDrops = R"({ "type": "PlatformsDropConfig", "dropItemsDatas": [] })";

// Runs the debug options in a container of their own, bound to the world fixture's saves, config
// and game model, so a press acts on the level that the test built.
class DebugOptionsLayerTest : public WorldFixture {
protected:
    DebugOptionsLayerTest() {
        options.Bind<IUserSaveModel>().FromInstance(static_cast<IUserSaveModel*>(&userSave));
        options.Bind<IProgressionSaveModel>().FromInstance(static_cast<IProgressionSaveModel*>(&progression));
        // FromInstance is given a non-const pointer here, while the fixture holds the config as
        // const.
        options.Bind<GameConfig>().FromInstance(const_cast<GameConfig*>(gameConfig));
        options.Bind<GameDataModel>().FromInstance(&gameModel);
        // Passing true installs the options whatever the build, so these tests run in release
        // builds as well.
        DebugInstaller::InstallFor(options, true);
        options.FinishInstallation();
    }
    // Builds the level but does not start it; the tests call StartGeneration themselves. A size of
    // 2 by 3 by 2 gives 2 x 2 = 4 platforms in each of 3 layers.
    PlatformsController& Platforms() {
        AddAsset<LevelPlatformsConfig>("test-debug-plain", kPlainConfig);
        const auto& nothing = AddAsset<PlatformsDropConfig>("test-debug-nothing-drops", kNothingDrops);
        PlatformsController& c = MakeController({{{2, 3, 2}, {0, -1.5f, 0}}}, "test-debug-plain");
        c.SetServices(&bus, pool, &nothing);
        return c;
    }
    // A failed ASSERT leaves only this helper, so the test goes on after it.
    void Press(const char* name) { ASSERT_TRUE(options.Resolve<engine::DebugPanel>().Invoke("Level", name)) << name; }

    engine::Container options;
};

TEST_F(DebugOptionsLayerTest, DestructCurrentLayerClearsItAndTheNextLayerTakesOver) {
    PlatformsController& c = Platforms();
    c.StartGeneration(0);
    ASSERT_EQ(c.GetCurrentLayerPlatforms().size(), 4u);
    Press("DestructCurrentLayer");
    // Gives the next layer time to take over before the checks.
    world.Advance(1.0f);
    EXPECT_EQ(c.CurrentLayer(), 1);
    EXPECT_EQ(c.GetCurrentLayerPlatforms().size(), 4u);
    EXPECT_EQ(signals.entries.front(), "digging 0");
    // Digging of layer 0 is the first signal and the change to layer 1 the last; what comes
    // between is left open.
    EXPECT_EQ(signals.entries.back(), "changed 1");
}

TEST_F(DebugOptionsLayerTest, DestructRandomPlatformBreaksExactlyOneOfTheCurrentLayer) {
    PlatformsController& c = Platforms();
    c.StartGeneration(0);
    Press("DestructRandomPlatformOnLayer");
    // One of four is gone. The other three keep layer 0 current, so no change of layer follows.
    EXPECT_EQ(c.GetCurrentLayerPlatforms().size(), 3u);
    EXPECT_EQ(c.CurrentLayer(), 0);
}

TEST_F(DebugOptionsLayerTest, BeforeAnyLayerIsGeneratedTheLayerOptionsDoNothing) {
    PlatformsController& c = Platforms();
    // StartGeneration has not been called, so there is no current layer to break.
    Press("DestructCurrentLayer");
    Press("DestructRandomPlatformOnLayer");
    world.Advance(0.5f);
    EXPECT_TRUE(c.Layers().empty());
    EXPECT_TRUE(signals.entries.empty());
}

} // namespace
} // namespace game::world_test
