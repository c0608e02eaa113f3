/*
 * Presses the debug options through the panel, as a developer would, and checks what they do to
 * the wallet, the car tiers and the skins. The saves are kept in memory and count their writes, so
 * a test sees both the new value and whether it was stored. A test first prepares config and
 * progression, then calls Install, which binds them into the container and, for a development
 * build, adds the options to the panel. Only then can Press find an option.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/debug/DebugPanel.h"
#include "engine/di/Container.h"
#include "game/core/GameDataModel.h"
#include "game/economy/GameConfig.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/UserSaveModel.h"
#include "game/services/debug/DebugInstaller.h"
#include "game/services/debug/DebugOptions.h"
#include "game/world/testing/StandInLevelController.h"

namespace game {
namespace {

// Documents kept in memory that count their writes.
struct CountingUserSave : UserSaveModel {
    int saves = 0;
    // The defaults are filled in here because nothing is loaded. The wallet starts with 0 coins
    // and 20 gems, from which the currency steps below count.
    CountingUserSave() { InitDefaultData(); }
    void Save() override { ++saves; }
};
struct CountingProgressionSave : ProgressionSaveModel {
    int saves = 0;
    CountingProgressionSave() { InitDefaultData(); }
    // Replaces the real write, so tier and skin changes can be counted without touching a file.
    void Save() override { ++saves; }
};

// The rows are identical because only their number matters here: it is the highest tier an option
// may reach.
std::vector<TierData> Rows(int count) { return std::vector<TierData>(size_t(count), TierData(1, 1, 10)); }

class DebugOptionsTest : public ::testing::Test {
protected:
    DebugOptionsTest() {
        // Deliberately different table sizes, so a tier that read the wrong table shows.
        config.carTierData.powerData = Rows(2);
        config.carTierData.speedData = Rows(3);
        config.carTierData.capacityData = Rows(1);
        config.carTierData.coinsPerUnitData = Rows(4);
    }

    // Kept out of the constructor so that a test can change tables or the current island first.
    // The flag stands in for the kind of build, which lets one test program check both.
    void Install(bool developmentBuild) {
        container.Bind<IUserSaveModel>().FromInstance(static_cast<IUserSaveModel*>(&user));
        container.Bind<IProgressionSaveModel>().FromInstance(static_cast<IProgressionSaveModel*>(&progression));
        container.Bind<GameConfig>().FromInstance(&config);
        container.Bind<GameDataModel>().FromInstance(&gameData);
        DebugInstaller::InstallFor(container, developmentBuild);
        // Has to come after the bindings; the options are on the panel once this returns.
        container.FinishInstallation();
    }
    engine::DebugPanel& Panel() { return container.Resolve<engine::DebugPanel>(); }
    void Press(const char* category, const char* name, int times = 1) {
        // Invoke returns false for an option the panel does not have, so a misspelt name fails
        // here and is not taken for a press without effect.
        for (int i = 0; i < times; ++i) ASSERT_TRUE(Panel().Invoke(category, name)) << category << "/" << name;
    }
    int Coins() const { return user.GetCurrencyAmount(ECurrencyType::Coin); }
    int Gems() const { return user.GetCurrencyAmount(ECurrencyType::Gem); }
    // Reads the saved list anew on each call, so it shows the state after the latest press.
    const LevelProgressionData& Island(int idx) const { return progression.LevelsProgressionData()[size_t(idx)]; }
    // Follows the current island, so its answer changes with SetCurrentLevelIdx.
    const CarProgressionData& Car() const { return Island(progression.CurrentLevelIdx()).CarData(); }

    CountingUserSave user;
    CountingProgressionSave progression;
    GameConfig config;
    GameDataModel gameData;
    // Declared last and so destroyed first, while the saves, config and game data that it points
    // to still exist.
    engine::Container container;
};

TEST_F(DebugOptionsTest, ADevelopmentBuildPutsTheFourteenOptionsOnThePanelByCategory) {
    Install(true);
    ASSERT_NE(container.TryResolve<DebugOptions>(), nullptr);
    EXPECT_TRUE(container.Resolve<DebugOptions>().IsInitialized());
    EXPECT_EQ(Panel().Categories(), (std::vector<std::string>{"Currencies", "Upgrades", "Level", "Skins"}));
    std::vector<std::pair<std::string, std::string>> options;
    // Copied in panel order, so the comparison pins the order of the options as well as their
    // names.
    for (const engine::DebugOption& o : Panel().Options()) options.emplace_back(o.category, o.name);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Currencies", "Add100Coins"},        {"Currencies", "Add1000Coins"},
        {"Currencies", "Set0Coins"},          {"Currencies", "Add100Gems"},
        {"Currencies", "Set0Gems"},           {"Upgrades", "IncreaseCarPower"},
        {"Upgrades", "IncreaseCarSpeed"},     {"Upgrades", "IncreaseCarCapacity"},
        {"Upgrades", "IncreaseCarMoney"},     {"Upgrades", "ResetCarUpgrades"},
        {"Level", "DestructCurrentLayer"},    {"Level", "DestructRandomPlatformOnLayer"},
        {"Skins", "TestSkinUnlock"},          {"Skins", "ResetSkin"},
    };
    EXPECT_EQ(options, expected);

    // A second Initialize (another container pass, a reused object) adds nothing.
    container.Resolve<DebugOptions>().Initialize();
    EXPECT_EQ(Panel().Options().size(), 14u);
}

TEST_F(DebugOptionsTest, AReleaseBuildBindsNeitherThePanelNorTheOptions) {
    Install(false);
    EXPECT_EQ(container.TryResolve<engine::DebugPanel>(), nullptr);
    EXPECT_EQ(container.TryResolve<DebugOptions>(), nullptr);
    // Nothing is left in the container that would be initialized at start.
    EXPECT_TRUE(container.ResolveAll<engine::IInitializable>().empty());
    // Nothing ran, so nothing was written either.
    EXPECT_EQ(user.saves, 0);
    EXPECT_EQ(progression.saves, 0);
}

TEST_F(DebugOptionsTest, TheInstalledKindFollowsTheBuild) {
    DebugInstaller installer;
    container.Bind<IUserSaveModel>().FromInstance(static_cast<IUserSaveModel*>(&user));
    container.Bind<IProgressionSaveModel>().FromInstance(static_cast<IProgressionSaveModel*>(&progression));
    container.Bind<GameConfig>().FromInstance(&config);
    container.Bind<GameDataModel>().FromInstance(&gameData);
    // Goes through the entry point that takes no flag and picks by build itself.
    installer.InstallBindings(container);
    container.FinishInstallation();
    // Compares the two answers, so the test holds in development and release builds alike.
    EXPECT_EQ(container.TryResolve<engine::DebugPanel>() != nullptr, engine::DebugPanel::Available());
}

TEST_F(DebugOptionsTest, OptionsLeaveThePanelWithTheirOwner) {
    // Lives outside the scope below, so it can still be asked after the options are gone.
    engine::DebugPanel panel;
    {
        engine::Container scoped;
        scoped.Bind<IUserSaveModel>().FromInstance(static_cast<IUserSaveModel*>(&user));
        scoped.Bind<IProgressionSaveModel>().FromInstance(static_cast<IProgressionSaveModel*>(&progression));
        scoped.Bind<GameConfig>().FromInstance(&config);
        scoped.Bind<GameDataModel>().FromInstance(&gameData);
        // Binds the test's own panel where the installer would bind one, which is why DebugOptions
        // is bound by hand next.
        scoped.Bind<engine::DebugPanel>().FromInstance(&panel);
        scoped.BindInterfacesAndSelfTo<DebugOptions>().AsSingle();
        scoped.FinishInstallation();
        EXPECT_EQ(panel.Options().size(), 14u);
    }
    EXPECT_TRUE(panel.Options().empty());
    // The option is no longer found, so the press is refused and does not call into a destroyed
    // object.
    EXPECT_FALSE(panel.Invoke("Currencies", "Add100Coins"));
}

TEST_F(DebugOptionsTest, CurrencyOptionsChangeTheWalletAndSaveEachTime) {
    Install(true);
    struct Step {
        const char* option;
        int coins, gems;
    };
    // The steps build on each other: 0 + 100 = 100 coins, + 1000 = 1100, then gems go from 20 to
    // 120 while the coins stay. Each row names both amounts, so an option that touched the wrong
    // currency shows.
    const Step steps[] = {
        {"Add100Coins", 100, 20}, {"Add1000Coins", 1100, 20}, {"Add100Gems", 1100, 120},
        {"Set0Coins", 0, 120},    {"Set0Gems", 0, 0},         {"Add100Coins", 100, 0},
    };
    int saves = 0;
    for (const Step& s : steps) {
        Press("Currencies", s.option);
        EXPECT_EQ(Coins(), s.coins) << s.option;
        EXPECT_EQ(Gems(), s.gems) << s.option;
        // Exactly one more write for each step; two writes for one press would fail too.
        EXPECT_EQ(user.saves, ++saves) << s.option;
    }
}

TEST_F(DebugOptionsTest, SettingAnEmptyWalletToZeroChangesNothing) {
    Install(true);
    Press("Currencies", "Set0Coins");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(user.saves, 0); // adding 0 is no change, so nothing to write
}

TEST_F(DebugOptionsTest, EachTierOptionStopsAtItsNumberOfTableEntries) {
    Install(true);
    struct Case {
        const char* option;
        // A pointer to member lets one loop read and set a different tier in each row.
        int32_t CarProgressionData::*tier;
        int entries;
    };
    const Case cases[] = {
        {"IncreaseCarPower", &CarProgressionData::PowerTier, 2},
        {"IncreaseCarSpeed", &CarProgressionData::SpeedTier, 3},
        {"IncreaseCarCapacity", &CarProgressionData::CapacityTier, 1},
        {"IncreaseCarMoney", &CarProgressionData::CostsPerUnitTier, 4},
    };
    // Collects the tiers reached so far, so the whole car is compared after each row and a change
    // to another tier is noticed.
    CarProgressionData expected;
    for (const Case& c : cases) {
        // Three presses more than the table has entries. Power, with 2 entries, is pressed 5 times
        // and stops at tier 2.
        Press("Upgrades", c.option, c.entries + 3);
        expected.*c.tier = c.entries;
        EXPECT_EQ(Car(), expected) << c.option; // the others are untouched
    }
    EXPECT_EQ(progression.saves, 2 + 3 + 1 + 4); // one write per real step, none at the limit
}

TEST_F(DebugOptionsTest, AnEmptyTierTableAllowsNoUpgrade) {
    // Emptied before Install, with the limit now 0, so the first press is already one too many.
    config.carTierData.powerData.clear();
    Install(true);
    Press("Upgrades", "IncreaseCarPower");
    EXPECT_EQ(Car().PowerTier, 0);
    EXPECT_EQ(progression.saves, 0);
}

TEST_F(DebugOptionsTest, UpgradesAndResetActOnTheCurrentIslandOnly) {
    // Opens the second island first, so that it can be made the current one.
    progression.IncrementMaxAvailableLevelIdx();
    progression.SetCurrentLevelIdx(1);
    Install(true);
    Press("Upgrades", "IncreaseCarSpeed", 2);
    Press("Upgrades", "IncreaseCarMoney");
    EXPECT_EQ(Island(1).CarData().SpeedTier, 2);
    EXPECT_EQ(Island(1).CarData().CostsPerUnitTier, 1);
    // The first island still equals a newly made car, so the presses went to island 1 alone.
    EXPECT_EQ(Island(0).CarData(), CarProgressionData{});

    // Gives island 0 a power tier of its own before island 1 is reset; its tier 1 must survive
    // that reset.
    progression.SetCurrentLevelIdx(0);
    Press("Upgrades", "IncreaseCarPower");
    progression.SetCurrentLevelIdx(1);
    Press("Upgrades", "ResetCarUpgrades");
    EXPECT_EQ(Island(1).CarData(), CarProgressionData{});
    EXPECT_EQ(Island(0).CarData().PowerTier, 1);
}

TEST_F(DebugOptionsTest, SkinOptionsUnlockAndSelectOnTheCurrentIsland) {
    progression.IncrementMaxAvailableLevelIdx();
    progression.SetCurrentLevelIdx(1);
    Install(true);
    Press("Skins", "TestSkinUnlock");
    EXPECT_EQ(progression.GetActiveCarSkinName(1), "1");
    // Unlocking also selects: the skin is both listed and active after one press.
    EXPECT_EQ(progression.GetUnlockedCarSkins(1), std::vector<std::string>{"1"});
    EXPECT_TRUE(progression.GetUnlockedCarSkins(0).empty());

    // Resetting changes the selection only; the unlocked skin stays in the list.
    Press("Skins", "ResetSkin");
    EXPECT_EQ(progression.GetActiveCarSkinName(1), "");
    EXPECT_EQ(progression.GetUnlockedCarSkins(1), std::vector<std::string>{"1"}); // the default is never listed

    Press("Skins", "TestSkinUnlock");
    EXPECT_EQ(progression.GetActiveCarSkinName(1), "1");
    EXPECT_EQ(progression.GetUnlockedCarSkins(1).size(), 1u); // unlocked once only
}

TEST_F(DebugOptionsTest, LayerOptionsWithoutALoadedLevelDoNothing) {
    Install(true);
    StandInLevelController level;
    StandInLevelData noPlatforms;
    // No controller; a controller without level data; level data without platforms.
    Press("Level", "DestructCurrentLayer");
    Press("Level", "DestructRandomPlatformOnLayer");
    gameData.SetLevelController(&level);
    Press("Level", "DestructCurrentLayer");
    Press("Level", "DestructRandomPlatformOnLayer");
    // Last of the three stages: the controller now has level data, but that data names no
    // platforms.
    level.Initialize(&noPlatforms);
    Press("Level", "DestructCurrentLayer");
    Press("Level", "DestructRandomPlatformOnLayer");
    // Neither count can go below zero, so a sum of 0 means that neither save was written.
    EXPECT_EQ(user.saves + progression.saves, 0);
}

} // namespace
} // namespace game
