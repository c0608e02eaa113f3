/*
 * Checks the wallet and skin rules of the user document through a real store on a temporary
 * folder. Each test changes the model and then looks at both the value in memory and the text on
 * disk, since a change may deliberately stay unsaved. Reopening the folder with a second store
 * shows that written text reads back unchanged.
 */
#include "game/save/UserSaveModel.h"

#include <gtest/gtest.h>

#include "game/save/SaveDataModel.h"
#include "SaveTestSupport.h"

namespace game {
namespace {

class UserSaveModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.RegisterSave(std::make_unique<UserSaveModel>());
        user = &store.Get<UserSaveModel>();
    }
    std::string File() const { return test::ReadText(tmp.Saves() / "UserSaveModel.dgs"); }

    test::TempFolder tmp;
    // Declared after `tmp` because it needs the path, and so destroyed before the folder is
    // removed.
    SaveDataModel store{tmp.Path()};
    UserSaveModel* user = nullptr;
};

// The steps build on each other. 30 is saved; 5 stays in memory as 35; -50 would give -15, so the
// balance stops at 0 and is saved; 7 is saved; the last -7 reaches 0 in memory while the file
// still says 7. Adding 0 returns false and writes nothing.
TEST_F(UserSaveModelTest, AddCurrencyClampsAtZeroAndSavesOnlyWhenAsked) {
    struct Step {
        int32_t amount;
        bool withSave;
        bool result;
        int32_t balance;
        bool written;
    };
    const Step steps[] = {
        {30, true, true, 30, true}, {0, true, false, 30, false}, {5, false, true, 35, false},
        {-50, true, true, 0, true}, {7, true, true, 7, true},    {-7, false, true, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.amount);
        std::string before = File();
        EXPECT_EQ(user->AddCurrency(ECurrencyType::Coin, s.amount, s.withSave), s.result);
        EXPECT_EQ(user->GetCurrencyAmount(ECurrencyType::Coin), s.balance);
        EXPECT_EQ(File() != before, s.written);
    }
}

TEST_F(UserSaveModelTest, BalanceStopsAtTheIntegerMaximum) {
    // A new wallet already holds 20 gems, so this sum would pass the maximum by 20.
    user->AddCurrency(ECurrencyType::Gem, std::numeric_limits<int32_t>::max(), false);
    EXPECT_EQ(user->GetCurrencyAmount(ECurrencyType::Gem), std::numeric_limits<int32_t>::max());
}

TEST_F(UserSaveModelTest, SkinsUnlockOnceAndOnlyUnlockedOnesCanBeWorn) {
    EXPECT_FALSE(user->SetActiveSkin("Cowboy"));
    user->AddUnlockedSkin(SkinUnlockData("Cowboy"));
    user->AddUnlockedSkin(SkinUnlockData("Cowboy"));
    user->AddUnlockedSkin(SkinUnlockData("cowboy")); // names are case-sensitive
    ASSERT_EQ(user->GetUnlockedSkins().size(), 2u);
    EXPECT_TRUE(user->SetActiveSkin("Cowboy"));
    EXPECT_EQ(user->GetActiveSkinName(), "Cowboy");
    // The empty name is accepted without being unlocked: it means that no skin is worn.
    EXPECT_TRUE(user->SetActiveSkin(""));
    EXPECT_EQ(user->GetActiveSkinName(), "");
    EXPECT_TRUE(user->UnlockAndSetSkin(SkinUnlockData("Pirate")));
    EXPECT_EQ(File(),
              R"({"CUR":{"Coin":{"CT":0,"A":0},"Gem":{"CT":1,"A":20}},"US":[{"N":"Cowboy","Name":"Cowboy"},{"N":"cowboy","Name":"cowboy"},{"N":"Pirate","Name":"Pirate"}],"ASN":"Pirate"})");
}

TEST_F(UserSaveModelTest, SkinNamesAreEscaped) {
    user->UnlockAndSetSkin(SkinUnlockData("Quote\"Back\\slash\nTab\t\x01"));
    EXPECT_NE(File().find(R"("N":"Quote\"Back\\slash\nTab\t\u0001")"), std::string::npos);
    SaveDataModel again(tmp.Path());
    again.RegisterSave(std::make_unique<UserSaveModel>());
    EXPECT_EQ(again.Get<UserSaveModel>().GetActiveSkinName(), "Quote\"Back\\slash\nTab\t\x01");
}

} // namespace
} // namespace game
