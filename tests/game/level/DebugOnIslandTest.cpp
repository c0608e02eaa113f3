// The debug options pressed on the first island in play: they act on the live
// level controller's platforms, the car and the saves the island reads.
#include "tests/game/level/LevelFixture.h"

#include "engine/debug/DebugPanel.h"
#include "game/world/PlatformsController.h"

namespace game::level_test {
namespace {

class DebugOnIslandTest : public LevelFixture {
protected:
    void Press(const char* category, const char* name) {
        ASSERT_TRUE(Resolve<engine::DebugPanel>().Invoke(category, name)) << category << "/" << name;
    }
};

TEST_F(DebugOnIslandTest, OptionsActOnTheIslandInPlay) {
    if (!engine::DebugPanel::Available()) GTEST_SKIP() << "release build: no debug options";
    BootIntoPlay();
    ASSERT_NE(Level(), nullptr);
    ASSERT_NE(Level()->DrillCar(), nullptr);
    PlatformsController* platforms = Data() ? Data()->GetPlatformsController() : nullptr;
    ASSERT_NE(platforms, nullptr);

    // Level: the live layer is cleared and the next one takes over.
    const int layer = platforms->CurrentLayer();
    Press("Level", "DestructCurrentLayer");
    ASSERT_TRUE(RunUntil([&] { return platforms->CurrentLayer() == layer + 1; }, 5)) << "layer " << layer;
    const size_t before = platforms->GetCurrentLayerPlatforms().size();
    Press("Level", "DestructRandomPlatformOnLayer");
    Advance(1);
    EXPECT_EQ(platforms->GetCurrentLayerPlatforms().size() + 1, before);

    // Upgrades: the car in play takes the new tier; the reset takes it back.
    const int32_t island = progression->CurrentLevelIdx();
    Press("Upgrades", "IncreaseCarCapacity");
    Step();
    EXPECT_EQ(progression->LevelsProgressionData()[size_t(island)].CarData().CapacityTier, 1);
    EXPECT_EQ(Level()->DrillCar()->CapacityTier(), 1);
    Press("Upgrades", "ResetCarUpgrades");
    Step();
    EXPECT_EQ(Level()->DrillCar()->CapacityTier(), 0);

    // Currencies and skins go to the saves of the island in play.
    const int32_t coins = userSave->GetCurrencyAmount(ECurrencyType::Coin);
    Press("Currencies", "Add1000Coins");
    EXPECT_EQ(userSave->GetCurrencyAmount(ECurrencyType::Coin), coins + 1000);
    Press("Currencies", "Set0Coins");
    EXPECT_EQ(userSave->GetCurrencyAmount(ECurrencyType::Coin), 0);
    Press("Skins", "TestSkinUnlock");
    EXPECT_EQ(progression->GetActiveCarSkinName(island), "1");
}

} // namespace
} // namespace game::level_test
