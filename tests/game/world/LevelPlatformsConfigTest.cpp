/*
 * Checks the lookups of the platform config on small hand-filled tables: the tier of a layer, the
 * row of a material, and the list that Validate complains about.
 */
#include <gtest/gtest.h>

#include "game/world/LevelPlatformsConfig.h"

using namespace game;

TEST(LevelPlatformsConfig, TierIsTheLastRowStartedAtOrBeforeTheLayer) {
    LevelPlatformsConfig config;
    config.tiersData = {{0, 0}, {10, 1}, {25, 2}};
    // The pairs sit on both sides of each start: layer 9 is still tier 0 and layer 10 is already
    // tier 1.
    const std::pair<int, int> cases[] = {{0, 0}, {9, 0}, {10, 1}, {24, 1}, {25, 2}, {400, 2}};
    for (auto [layer, tier] : cases) EXPECT_EQ(config.GetTierDataBy(layer).Tier, tier) << layer;
}

TEST(LevelPlatformsConfig, LayerBeforeEveryTierRowTakesTheFirst) {
    LevelPlatformsConfig config;
    config.tiersData = {{5, 3}, {10, 4}};
    EXPECT_EQ(config.GetTierDataBy(2).Tier, 3);
    EXPECT_EQ(config.GetTierDataBy(-1).Tier, 3);
}

TEST(LevelPlatformsConfig, LinkLookupFallsBackToTheFirstRow) {
    LevelPlatformsConfig config;
    config.dropTypeMaterial.resize(2);
    config.dropTypeMaterial[0].MaterialType = EPlatformMaterialType::Grass;
    config.dropTypeMaterial[1].MaterialType = EPlatformMaterialType::Gold;
    // Addresses are compared, so the lookup must return the stored row itself and not a copy.
    EXPECT_EQ(&config.GetPlatformLinkDataBy(EPlatformMaterialType::Gold), &config.dropTypeMaterial[1]);
    EXPECT_EQ(&config.GetPlatformLinkDataBy(EPlatformMaterialType::DirtDark), &config.dropTypeMaterial[0]);
}

TEST(LevelPlatformsConfig, ValidateNamesTheEmptyList) {
    LevelPlatformsConfig config;
    EXPECT_NE(config.Validate().find("dropTypeMaterial"), std::string::npos);
    config.dropTypeMaterial.resize(1);
    EXPECT_NE(config.Validate().find("layerMaterials"), std::string::npos);
    config.layerMaterials = {EPlatformMaterialType::Grass};
    EXPECT_NE(config.Validate().find("tiersData"), std::string::npos);
    config.tiersData = {{0, 0}};
    EXPECT_EQ(config.Validate(), "");
    // With no tier rows there is no first row to fall back to, so the lookup throws.
    EXPECT_THROW(LevelPlatformsConfig().GetTierDataBy(0), std::logic_error);
}
