/*
 * Checks the lookup rules of the configuration types on small tables built in memory, without
 * loading content. Tests fill the public fields directly and then read back through the getters.
 * The shared theme is what happens on a miss: skins and bots come back as empty records, tiers are
 * clamped into the table, drop items fall back to the first row, and a car skin list or bot
 * template is null. Callers depend on these differences, so a change to one fallback needs a look
 * at its users.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/economy/LevelsConfig.h"
#include "game/economy/GameConfig.h"
#include "game/economy/SkinConfig.h"

namespace game {
namespace {

SkinData PlayerSkin(const char* name, int32_t price) {
    return SkinData(ESkinFor::Player, ESkinType::Model, name, price, ECurrencyType::Coin, "", {});
}
SkinData CarSkin(const char* name, uint32_t rgba) {
    return SkinData(ESkinFor::Car, ESkinType::Color, name, 100, ECurrencyType::Gem, "", {{"_BaseColor", rgba}});
}

// An empty skin is not fully blank: it keeps the object and skin type that were asked for, so a
// caller can tell a missing car skin from a missing player skin. The other fields checked hold
// their defaults.
bool IsEmptySkin(const SkinData& s, ESkinFor forObject, ESkinType type) {
    return s.ForObjectType() == forObject && s.Type() == type && s.Name().empty() && s.Price() == 0 &&
           s.PriceCurrency() == ECurrencyType::Coin && s.Colors().empty() && !s.HasRefMaterial() && s.Sprite().empty();
}

TEST(SkinConfig, LookupsReturnTheFirstMatchOrAFreshEmptySkin) {
    SkinConfig config;
    // Two skins share a name on purpose: the price of 100 against 999 reveals which one the lookup
    // picked.
    config.playerSkinsData = {PlayerSkin("Cowboy", 100), PlayerSkin("Cowboy", 999), PlayerSkin("Pirate", 300)};
    // Island 1 is left out, so the list is keyed by island number and not by position. Indexing by
    // position would return Lava for island 1.
    config.carSkinsPerLevels = {{0, {CarSkin("Red", 0xff0000ffu)}}, {2, {CarSkin("Lava", 0xff2060ffu)}}};

    EXPECT_EQ(config.GetPlayerSkinDataByName("Cowboy").Price(), 100);
    EXPECT_TRUE(IsEmptySkin(config.GetPlayerSkinDataByName(""), ESkinFor::Player, ESkinType::Model));
    EXPECT_TRUE(IsEmptySkin(config.GetPlayerSkinDataByName("cowboy"), ESkinFor::Player, ESkinType::Model));

    EXPECT_EQ(config.GetCarSkinDataByName(2, "Lava").Name(), "Lava");
    // Lava exists, but on island 2. The search must stay within the requested island.
    EXPECT_TRUE(IsEmptySkin(config.GetCarSkinDataByName(0, "Lava"), ESkinFor::Car, ESkinType::Color));
    EXPECT_TRUE(IsEmptySkin(config.GetCarSkinDataByName(1, "Red"), ESkinFor::Car, ESkinType::Color));
    EXPECT_TRUE(IsEmptySkin(config.GetCarSkinDataByName(0, ""), ESkinFor::Car, ESkinType::Color));

    ASSERT_NE(config.GetCarSkinsPerLevel(0), nullptr);
    EXPECT_EQ(config.GetCarSkinsPerLevel(0)->size(), 1u);
    EXPECT_EQ(config.GetCarSkinsPerLevel(1), nullptr);
}

// The four bytes all differ, so any swapped pair of channels fails. Packing the colour again must
// give the same integer, which means the step through floats loses nothing for these values.
TEST(SkinColorData, RedIsTheLowestByte) {
    SkinColorData c("_BaseColor", 0x80ff4010u); // a=0x80, b=0xff, g=0x40, r=0x10
    engine::Color col = c.ToColor();
    EXPECT_FLOAT_EQ(col.r, 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(col.g, 0x40 / 255.0f);
    EXPECT_FLOAT_EQ(col.b, 1.0f);
    EXPECT_FLOAT_EQ(col.a, 0x80 / 255.0f);
    EXPECT_EQ(SkinColorData::Pack(col), 0x80ff4010u);
}

TEST(GameConfig, PlatformEffectClampsTheTierDifference) {
    GameConfig config;
    config.speedPercentByDifferencePower = {1.0f, 0.6f, 0.25f};
    struct Case {
        int32_t car, platform;
        float effect;
    };
    // The index is platform minus car, clamped to 0 to 2. Car 1 on platform 3 gives 2 and 0.25;
    // car 0 on platform 99 gives 99, clamped to 2; car 5 on platform -3 gives -8, clamped to 0 and
    // full speed.
    for (const Case& c : {Case{2, 1, 1.0f}, Case{0, 0, 1.0f}, Case{0, 1, 0.6f}, Case{1, 3, 0.25f},
                          Case{0, 99, 0.25f}, Case{5, -3, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.car << " vs " << c.platform);
        EXPECT_FLOAT_EQ(config.GetPlatformEffect(c.car, c.platform), c.effect);
    }
}

// Crystal has no row here, so it gets row 0. The order of the table therefore matters: the default
// row has to stay first.
TEST(GameConfig, DropItemRowFallsBackToTheFirstRow) {
    GameConfig config;
    config.dropItemDatas.resize(2);
    config.dropItemDatas[0].DropItemType = EDropItemType::Default;
    config.dropItemDatas[0].baseDropTemplate.key = "drop-item-default";
    config.dropItemDatas[1].DropItemType = EDropItemType::Coin;
    config.dropItemDatas[1].baseDropTemplate.key = "drop-item-coin";
    EXPECT_EQ(config.GetDropItemDataBy(EDropItemType::Coin).baseDropTemplate.key, "drop-item-coin");
    EXPECT_EQ(config.GetDropItemDataBy(EDropItemType::Crystal).baseDropTemplate.key, "drop-item-default");
}

TEST(GameConfig, BotLookups) {
    GameConfig config;
    BotTierData gabe;
    gabe.botName = "Gabe";
    gabe.purchasePrice = 0;
    // A row holds two speed values, two capacity values and one price. Both getters cut a TierData
    // out of the same row, so speed and capacity at tier 1 share the price of 150.
    gabe.upgradeData = {{1.0f, 1.0f, 4, 4, 0}, {1.2f, 1.2f, 5, 5, 150}};
    config.botsTierData = {gabe};
    config.botTemplates = {{"Gabe", {}}};

    BotTierData found = config.GetBotTierData("Gabe");
    EXPECT_EQ(found.GetSpeedBy(1), TierData(1.2f, 1.2f, 150));
    // Tier 9 is clamped to the last row and tier -1 to the first, so a saved tier outside the
    // table still gives usable numbers.
    EXPECT_EQ(found.GetCapacityBy(9), TierData(5, 5, 150));
    EXPECT_EQ(found.GetCapacityBy(-1), TierData(4, 4, 0));
    BotTierData missing = config.GetBotTierData("Nobody");
    EXPECT_TRUE(missing.Name().empty());
    EXPECT_TRUE(missing.CharData().empty());
    EXPECT_EQ(missing.Price(), 0);
    // Created after the failed bot lookup, so the error found below can come just from BotPref.
    // That one logs because its null result leaves the caller with nothing to use.
    engine::LogCapture log;
    EXPECT_EQ(config.BotPref("Nobody"), nullptr);
    EXPECT_TRUE(log.Contains("Nobody", engine::ELogLevel::Error));
}

// With three rows the valid tiers are 0 to 2: -4 reads the row priced 0 and 3 reads the row priced
// 120.
TEST(CarTierData, LookupsClampTheTier) {
    CarTierData tiers;
    tiers.speedData = {{1.0f, 10, 0}, {1.2f, 12, 50}, {1.5f, 15, 120}};
    EXPECT_EQ(tiers.GetSpeedBy(-4).Price, 0);
    EXPECT_EQ(tiers.GetSpeedBy(1).Price, 50);
    EXPECT_EQ(tiers.GetSpeedBy(3).Price, 120);
    EXPECT_EQ(tiers.GetPowerBy(0), TierData()); // empty table: a zero row, not a crash
}

// The three record kinds keep their key in differently placed fields but answer through the same
// LoadValue call. An unset key reads as empty text.
TEST(LevelsConfig, RecordsAnswerTheirOwnKeyField) {
    SceneLevelLoadData scene;
    TemplateLevelLevelLoadData templ;
    ConfigLevelLevelLoadData config;
    EXPECT_EQ(scene.LoadValue(), "");
    EXPECT_EQ(templ.LoadValue(), "");
    scene.sceneName = "island-0";
    templ.loadValue = "island-prefab";
    config.loadValue = "island-config";
    EXPECT_EQ(scene.LoadValue(), "island-0");
    EXPECT_EQ(scene.LevelLoadType(), ELevelLoadType::Scene);
    EXPECT_EQ(templ.LoadValue(), "island-prefab");
    EXPECT_EQ(templ.LevelLoadType(), ELevelLoadType::Template);
    EXPECT_EQ(config.LoadValue(), "island-config");
    EXPECT_EQ(config.LevelLoadType(), ELevelLoadType::Config);
    EXPECT_TRUE(scene.Validate() && templ.Validate() && config.Validate());
}

// Six records are split by their repeat flag into four normal levels and two repeats. The same key
// may appear in both lists, as island-2 and island-3 do.
TEST(LevelsConfig, RepeatRecordsFormTheRepeatListAndCopiesPointAtTheirOwnData) {
    LevelsConfig levels;
    auto& scenes = levels.MutableSceneLevels();
    auto add = [&](const char* key, bool repeat) {
        SceneLevelLoadData r;
        r.sceneName = key;
        r.isRepeat = repeat;
        scenes.data.push_back(r);
    };
    for (const char* key : {"island-0", "island-1", "island-2", "island-3"}) add(key, false);
    add("island-2", true);
    add("island-3", true);
    // Prepare builds the two lists from data, so it has to run after the last record is added, and
    // again after data is cleared.
    scenes.Prepare();
    LevelsConfig copy = levels;
    // Emptying the source after the copy is the point of the test: if the copy's lists still
    // pointed into the source's records, the reads below would use dead memory or find nothing.
    levels.MutableSceneLevels().data.clear();
    levels.MutableSceneLevels().Prepare();
    ASSERT_EQ(copy.sceneLevelsConfig().Levels().size(), 4u);
    ASSERT_EQ(copy.sceneLevelsConfig().RepeatLevels().size(), 2u);
    EXPECT_EQ(copy.sceneLevelsConfig().Levels()[3]->LoadValue(), "island-3");
    EXPECT_TRUE(copy.sceneLevelsConfig().RepeatLevels()[0]->IsRepeat());
    EXPECT_EQ(copy.sceneLevelsConfig().RepeatLevels()[1]->LoadValue(), "island-3");
}

} // namespace
} // namespace game
