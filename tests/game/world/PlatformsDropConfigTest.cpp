/*
 * Checks the weighted draw that decides what a broken platform drops. A config holds rows, one
 * material with its list of weighted items, and a number from 0 to 1 is matched against the
 * running sum of the weights' shares. Most tests pass that number straight to DropTypeFor to hit
 * exact boundaries, while others go through GetRandomDropType with a seeded generator. A material
 * without a row, or with an empty one, gives None.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/world/PlatformsDropConfig.h"

using namespace game;

namespace {
// Builds a config with a single row, so lookups for other materials find nothing.
PlatformsDropConfig ConfigWith(std::vector<DropItemWeightData> weights,
                               EPlatformMaterialType material = EPlatformMaterialType::Dirt) {
    PlatformsDropConfig config;
    config.dropItemsDatas.push_back({material, std::move(weights)});
    return config;
}
} // namespace

TEST(PlatformsDropConfig, WeightsBelowOneAreNeverDrawn) {
    // Only the weight of 5 may count towards the total. The zero-weight coin comes first because a
    // draw of 0 would pick it if an entry were accepted merely for reaching the running sum, which
    // is still 0 there.
    const PlatformsDropConfig config = ConfigWith(
        {{EDropItemType::Coin, 0}, {EDropItemType::Crystal, -3}, {EDropItemType::None, 5}});
    for (float r : {0.0f, 0.1f, 0.5f, 0.99f, 1.0f})
        EXPECT_EQ(config.DropTypeFor(EPlatformMaterialType::Dirt, r), EDropItemType::None) << r;
}

struct DrawCase {
    float r;
    EDropItemType expected;
};

// The total is 4, so the coin owns the draws up to 1/4 and the crystal the rest. The upper edge
// belongs to the entry: 0.25 is still a coin and 0.2501 already a crystal.
TEST(PlatformsDropConfig, DrawWalksTheRunningShareOfEachWeight) {
    const PlatformsDropConfig config = ConfigWith({{EDropItemType::Coin, 1}, {EDropItemType::Crystal, 3}});
    const DrawCase cases[] = {
        {0.0f, EDropItemType::Coin},     {0.25f, EDropItemType::Coin},   {0.2501f, EDropItemType::Crystal},
        {0.75f, EDropItemType::Crystal}, {1.0f, EDropItemType::Crystal},
    };
    for (const auto& c : cases) EXPECT_EQ(config.DropTypeFor(EPlatformMaterialType::Dirt, c.r), c.expected) << c.r;
}

TEST(PlatformsDropConfig, RandomDrawMatchesTheWeights) {
    const PlatformsDropConfig config = ConfigWith({{EDropItemType::Coin, 1}, {EDropItemType::Crystal, 3}});
    // A fixed seed keeps the draws repeatable, so the test cannot fail by chance from one run to
    // the next.
    engine::Random random(42);
    int coins = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        if (config.GetRandomDropType(EPlatformMaterialType::Dirt, random) == EDropItemType::Coin) ++coins;
    // The standard deviation of the share is about sqrt(0.25 * 0.75 / 20000) = 0.003, so the
    // tolerance is close to five of them.
    EXPECT_NEAR(static_cast<double>(coins) / draws, 0.25, 0.015);
}

TEST(PlatformsDropConfig, MissingOrEmptyRowDropsNothing) {
    engine::Random random(1);
    const PlatformsDropConfig config = ConfigWith({{EDropItemType::Coin, 1}});
    EXPECT_EQ(config.GetRandomDropType(EPlatformMaterialType::Gold, random), EDropItemType::None);
    const PlatformsDropConfig empty = ConfigWith({});
    EXPECT_EQ(empty.GetRandomDropType(EPlatformMaterialType::Dirt, random), EDropItemType::None);
    // The first row of a material wins, like every lookup by key in the tables.
    PlatformsDropConfig twoRows = ConfigWith({{EDropItemType::Coin, 1}});
    twoRows.dropItemsDatas.push_back({EPlatformMaterialType::Dirt, {{EDropItemType::Crystal, 1}}});
    EXPECT_EQ(twoRows.GetRandomDropType(EPlatformMaterialType::Dirt, random), EDropItemType::Coin);
}

// Three equal shares add up to just under 1 in float arithmetic; a draw of
// exactly 1 used to fall off the end and drop nothing.
TEST(PlatformsDropConfig, RoundingShortfallBelongsToTheLastDrawableEntry) {
    // The trailing coin has weight 0 and can't be drawn, so the fallback must pick the last entry
    // with a usable weight, not simply the last in the list.
    const PlatformsDropConfig config = ConfigWith(
        {{EDropItemType::Coin, 1}, {EDropItemType::Default, 1}, {EDropItemType::Crystal, 1}, {EDropItemType::Coin, 0}});
    EXPECT_EQ(config.DropTypeFor(EPlatformMaterialType::Dirt, 1.0f), EDropItemType::Crystal);
}
