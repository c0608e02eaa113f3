/*
 * Checks the rules that the progression document enforces by itself, with no decorator around it:
 * which island indexes it accepts, which calls report a change, and when the file is written. The
 * fixture registers a fresh document in a temporary store, so each test starts with island 0 open
 * and current. Results are read from the return values, from the document and from the saved text,
 * since some methods return nothing and batched changes stay in memory until Save.
 */
#include "game/save/ProgressionSaveModel.h"

#include <gtest/gtest.h>

#include "game/save/ObjectExtensions.h"
#include "game/save/SaveDataModel.h"
#include "SaveTestSupport.h"

namespace game {
namespace {

class ProgressionSaveModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.RegisterSave(std::make_unique<ProgressionSaveModel>());
        doc = &store.Get<ProgressionSaveModel>();
    }
    std::string File() const { return test::ReadText(tmp.Saves() / "ProgressionSaveModel.dgs"); }

    // The folder is declared before the store because the store's initialiser uses its path;
    // members are built in declaration order and destroyed in reverse.
    test::TempFolder tmp;
    SaveDataModel store{tmp.Path()};
    ProgressionSaveModel* doc = nullptr;
};

TEST_F(ProgressionSaveModelTest, IslandIndexOutsideTheListChangesNothing) {
    const std::string before = File();
    // A fresh document has one island, so only index 0 is valid. The values try below the range,
    // the first index past the end and one far beyond it.
    for (int32_t idx : {-1, 1, 99}) {
        SCOPED_TRACE(idx);
        EXPECT_FALSE(doc->UpdateLevelCarData(idx, CarProgressionData{1, 0, 0, 0}));
        EXPECT_FALSE(doc->UpdateLevelBotData(idx, BotProgressionData("Gabe", 0)));
        EXPECT_FALSE(doc->SetProgressionRewardEarned(idx, ELevelProgressionReward::Coins));
        EXPECT_FALSE(doc->IncrementUpgradesBuildingSpendCoins(idx, true));
        EXPECT_FALSE(doc->UnlockOfficeBuilding(idx));
        EXPECT_FALSE(doc->SetMonumentBuildingBought(idx));
        EXPECT_FALSE(doc->IncrementMonumentSpendResources(idx, true));
        EXPECT_FALSE(doc->UnlockAndSetCarSkin(idx, "Red"));
        EXPECT_TRUE(doc->GetUnlockedCarSkins(idx).empty());
        EXPECT_EQ(doc->GetActiveCarSkinName(idx), "");
        // These two return nothing, so their refusal is checked after the loop through the current
        // index and the unchanged file.
        doc->UpdateLevelLayerIdx(idx, 3);
        doc->SetCurrentLevelIdx(idx);
    }
    EXPECT_EQ(doc->CurrentLevelIdx(), 0);
    EXPECT_EQ(File(), before);
}

TEST_F(ProgressionSaveModelTest, BuildingFlagsGoOnceCountersCountAndBatchesSaveAtTheEnd) {
    EXPECT_TRUE(doc->UnlockUpgradeBuilding(0));
    EXPECT_FALSE(doc->UnlockUpgradeBuilding(0));
    EXPECT_TRUE(doc->SetUpgradeBuildingBought(0));
    EXPECT_FALSE(doc->SetUpgradeBuildingBought(0));
    const std::string before = File();
    // Passing false counts in memory without writing, so the file still equals the earlier text
    // until Save puts all four increments in it at once.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(doc->IncrementMonumentBuildingSpendCoins(0, false));
    EXPECT_TRUE(doc->IncrementMonumentSpendResources(0, false));
    EXPECT_EQ(File(), before);
    doc->Save();
    EXPECT_NE(File().find(R"("MonumentBuilding":{"ResourcesSpend":1,"BuyZone_CoinsSpend":3,"IsUnlocked":false,"IsBought":false})"),
              std::string::npos);
    EXPECT_NE(File().find(R"("UpgradesBuilding":{"BuyZone_CoinsSpend":0,"IsUnlocked":true,"IsBought":true})"),
              std::string::npos);
}

TEST_F(ProgressionSaveModelTest, LayerAndCurrentIslandRules) {
    // A negative layer is ignored and the island stays at 0.
    doc->UpdateLevelLayerIdx(0, -2);
    EXPECT_EQ(doc->Level(0)->LayerIdx(), 0);
    doc->UpdateLevelLayerIdx(0, 12);
    EXPECT_EQ(doc->Level(0)->LayerIdx(), 12);
    doc->SetCurrentLevelIdx(1); // not open yet
    EXPECT_EQ(doc->CurrentLevelIdx(), 0);
    doc->IncrementMaxAvailableLevelIdx();
    EXPECT_EQ(doc->LevelsProgressionData().size(), 2u);
    doc->SetCurrentLevelIdx(1);
    EXPECT_EQ(doc->CurrentLevelIdx(), 1);
    doc->SetTotalMinutesInGame(0);
    // A fresh document holds -1 minutes, so finding 0 in the file shows that SetTotalMinutesInGame
    // wrote it, along with the island and layer changes made before.
    EXPECT_NE(File().find(R"({"TMIG":0,"CLI":1,"MALI":1,"LPSD":[{"Layer_Index":12,)"), std::string::npos);
}

TEST_F(ProgressionSaveModelTest, BotsAreMatchedByExactNameAndKeepTheirAddresses) {
    EXPECT_TRUE(doc->UpdateLevelBotData(0, BotProgressionData("Gabe", 0)));
    const BotProgressionData* gabe = doc->Level(0)->FindBot("Gabe");
    // Twenty more bots make the list grow well past its first size. The pointer taken before must
    // still be Gabe's record, because callers may hold on to it.
    for (int i = 0; i < 20; ++i) doc->UpdateLevelBotData(0, BotProgressionData("Bot" + std::to_string(i), 0));
    EXPECT_EQ(doc->Level(0)->FindBot("Gabe"), gabe);
    EXPECT_FALSE(doc->UpdateLevelBotData(0, BotProgressionData("Gabe", 0)));
    EXPECT_TRUE(doc->UpdateLevelBotData(0, BotProgressionData("Gabe", 1)));
    // The name differs only in case. Had it matched Gabe, the tier would already be 1 and the call
    // would return false; true means a separate record was added.
    EXPECT_TRUE(doc->UpdateLevelBotData(0, BotProgressionData("gabe", 1)));
    EXPECT_EQ(gabe->Tier, 1);
    BotProgressionData stored("Gabe", 1);
    // A record accepts updates only under its own name. The mismatch throws before anything is
    // changed, so the tier stays 1.
    EXPECT_THROW(stored.Update(BotProgressionData("Rex", 4)), std::logic_error);
    EXPECT_EQ(stored, BotProgressionData("Gabe", 1));
}

TEST_F(ProgressionSaveModelTest, CarSkinRules) {
    EXPECT_FALSE(doc->UnlockCarSkin(0, ""));
    EXPECT_FALSE(doc->SetCarSkin(0, "Red"));
    EXPECT_TRUE(doc->UnlockCarSkin(0, "Red"));
    EXPECT_FALSE(doc->UnlockCarSkin(0, "Red"));
    EXPECT_TRUE(doc->SetCarSkin(0, "Red"));
    EXPECT_TRUE(doc->SetCarSkin(0, "Red")); // already current: still accepted and written
    // The empty name takes the skin off and needs no unlocking, though it can't itself be
    // unlocked.
    EXPECT_TRUE(doc->SetCarSkin(0, ""));
    EXPECT_TRUE(doc->UnlockAndSetCarSkin(0, "Blue"));
    // Red is already unlocked here, which makes UnlockCarSkin return false, yet the combined call
    // still succeeds by setting it. The list keeps the order of first unlocking, Red then Blue,
    // with no duplicate.
    EXPECT_TRUE(doc->UnlockAndSetCarSkin(0, "Red"));
    EXPECT_EQ(doc->GetActiveCarSkinName(0), "Red");
    EXPECT_EQ(doc->GetUnlockedCarSkins(0), (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_NE(File().find(R"("UnlockedCarSkins":["Red","Blue"],"CurrentCarSkin":"Red")"), std::string::npos);
}

TEST_F(ProgressionSaveModelTest, DeepCloneIsIndependent) {
    doc->UpdateLevelBotData(0, BotProgressionData("Gabe", 2));
    // Changes a bot inside the copy and also adds to one of its lists, so neither existing
    // elements nor the lists themselves may be shared with the document.
    LevelProgressionData copy = ObjectExtensions::DeepClone(*doc->Level(0));
    copy.botsProgressionData[0].Tier = 9;
    copy.unlockedCarSkins.push_back("Red");
    EXPECT_EQ(doc->Level(0)->FindBot("Gabe")->Tier, 2);
    EXPECT_TRUE(doc->Level(0)->UnlockedCarSkins().empty());
}

} // namespace
} // namespace game
