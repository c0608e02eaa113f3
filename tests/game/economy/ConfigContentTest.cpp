// The shipped configuration loads and keeps the shape the game relies on.
#include <gtest/gtest.h>

#include <set>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRegistration.h"
#include "game/economy/LevelsConfig.h"
#include "game/economy/ConfigRegistration.h"
#include "game/economy/GameConfig.h"
#include "game/economy/SkinConfig.h"

namespace game {
namespace {

// Loads the real configuration folder afresh for each test. Both sets of types are registered
// before the scan, so the catalogue works with a complete registry.
class ShippedConfig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterContentTypes(registry);
        RegisterConfigTypes(registry);
        catalogue = std::make_unique<engine::AssetCatalogue>(registry);
        catalogue->Scan(std::filesystem::path(DRILL_CONTENT_DIR) / "config");
    }
    // Declared before the catalogue, which is built on it. Members are destroyed in reverse order,
    // so the registry outlives its user.
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
};

// Checks one upgrade table. A failed ASSERT leaves just this helper, so the caller goes on to the
// next table, and the trace tells which one failed.
void ExpectTable(const char* name, const std::vector<TierData>& table) {
    SCOPED_TRACE(name);
    EXPECT_GE(table.size(), 6u);
    EXPECT_LE(table.size(), 10u);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0].Price, 0) << "tier 0 is what the car starts with";
    for (size_t i = 1; i < table.size(); ++i) {
        // Prices must rise strictly, but a value may repeat: a tier can cost more without
        // improving this number.
        EXPECT_GT(table[i].Price, table[i - 1].Price);
        EXPECT_GE(table[i].RealVal, table[i - 1].RealVal);
    }
}

TEST_F(ShippedConfig, GameConfigTables) {
    std::string error;
    auto* config = catalogue->TryGet<GameConfig>("game-config", &error);
    ASSERT_NE(config, nullptr) << error;
    const CarTierData& car = config->CarTiers();
    ExpectTable("speed", car.speedData);
    ExpectTable("capacity", car.capacityData);
    ExpectTable("power", car.powerData);
    ExpectTable("coinsPerUnit", car.coinsPerUnitData);
    // Whole coins per unit: the factory floors RealVal + island, so fractions would be lost.
    for (auto& row : car.coinsPerUnitData) EXPECT_EQ(row.RealVal, std::floor(row.RealVal));

    // Two entries are the least that can tell an equal tier from one that is a step short. Car 3
    // on platform 1 keeps full speed, while car 0 on platform 1 must be slowed.
    ASSERT_GE(config->SpeedPercentByDifferencePower().size(), 2u);
    EXPECT_FLOAT_EQ(config->GetPlatformEffect(3, 1), 1.0f);
    EXPECT_LT(config->GetPlatformEffect(0, 1), 1.0f);
    EXPECT_FLOAT_EQ(config->HeatInterpolationCurve().Evaluate(0), 0.0f);
    EXPECT_FLOAT_EQ(config->HeatInterpolationCurve().Evaluate(1), 1.0f);

    const auto& bots = config->BotsTierData();
    ASSERT_GE(bots.size(), 4u);
    EXPECT_EQ(bots.front().Name(), "Gabe");
    EXPECT_FALSE(bots.front().HaveVisibilityCondition());
    EXPECT_TRUE(std::any_of(bots.begin(), bots.end(), [](auto& b) { return b.HaveVisibilityCondition(); }));
    EXPECT_TRUE(std::any_of(bots.begin(), bots.end(), [](auto& b) { return b.Name() == "Master"; }));
    for (auto& bot : bots) {
        EXPECT_GE(bot.CharData().size(), 2u) << bot.Name();
        // Bots and their templates are separate lists joined by name, so a renamed bot without a
        // renamed template would have nothing to spawn from.
        EXPECT_TRUE(std::any_of(config->BotTemplates().begin(), config->BotTemplates().end(),
                                [&](auto& t) { return t.Name == bot.Name(); }))
            << bot.Name();
    }

    // The set drops duplicates, so two rows for one kind cannot hide a missing kind.
    std::set<EDropItemType> types;
    for (auto& row : config->DropItemDatas()) types.insert(row.DropItemType);
    EXPECT_EQ(types.size(), 5u) << "a row for every drop item kind";
}

TEST_F(ShippedConfig, SkinsAndIslands) {
    std::string error;
    auto* skins = catalogue->TryGet<SkinConfig>("skin-config", &error);
    ASSERT_NE(skins, nullptr) << error;
    EXPECT_GE(skins->PlayerSkinsData().size(), 4u);
    std::set<ECurrencyType> currencies;
    for (auto& s : skins->PlayerSkinsData()) {
        EXPECT_EQ(s.ForObjectType(), ESkinFor::Player);
        EXPECT_EQ(s.Type(), ESkinType::Model);
        currencies.insert(s.PriceCurrency());
    }
    EXPECT_EQ(currencies.size(), 2u) << "coin and gem skins";
    // Islands 0 to 3 each need their own list of car skins. The lookup gives null for an island
    // without one, hence the assert before the size is read.
    for (int island = 0; island < 4; ++island) {
        const auto* carSkins = skins->GetCarSkinsPerLevel(island);
        ASSERT_NE(carSkins, nullptr) << island;
        EXPECT_GE(carSkins->size(), 3u);
        for (auto& s : *carSkins) {
            EXPECT_EQ(s.Type(), ESkinType::Color);
            EXPECT_FALSE(s.Colors().empty()) << s.Name();
        }
    }
    // A missing skin comes back empty instead of failing, so at(0) would throw and fail the test,
    // where plain indexing would read past the end.
    EXPECT_EQ(skins->GetCarSkinDataByName(0, "Sunny").Colors().at(0).Name(), "_BaseColor");

    auto* levels = catalogue->TryGet<LevelsConfig>("levels-config", &error);
    ASSERT_NE(levels, nullptr) << error;
    // The count is asserted first because the next line indexes the list. It matches the four
    // islands that have car skins above.
    ASSERT_EQ(levels->sceneLevelsConfig().Levels().size(), 4u);
    EXPECT_EQ(levels->sceneLevelsConfig().Levels()[0]->LoadValue(), "island-0");
    EXPECT_FALSE(levels->sceneLevelsConfig().RepeatLevels().empty());
}

} // namespace
} // namespace game
