/*
 * Tests the save store against real files: first start, reopening, merging partial documents,
 * repairing island lists, and recovery after interrupted writes or damaged text. Most tests write
 * or prepare a file, open a store on the folder, and then compare the loaded values, the file text
 * and the log. A write goes to a temporary file first and the previous save is kept as a backup,
 * so the recovery tests depend on which copy holds which state. Stores are reopened in separate
 * scopes to drop what was held in memory.
 */
#include "game/save/SaveDataModel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/SaveJson.h"
#include "game/save/UserSaveModel.h"
#include "SaveTestSupport.h"

namespace game {
namespace {

using test::kProgressionFirstStart;
using test::kUserFirstStart;
using test::ReadText;
using test::WriteText;

// Owns the store and keeps shortcuts to its two documents. The pointers refer to objects inside
// the store and must not be used after it is gone.
struct Store {
    std::unique_ptr<SaveDataModel> store;
    UserSaveModel* user = nullptr;
    ProgressionSaveModel* progression = nullptr;
};

// Opens both documents as a game start would. Files must be in place before this call, because
// registering a document reads its file, or creates it if there is none.
Store Open(const std::filesystem::path& folder, SaveWriteOptions options = {}) {
    Store s;
    s.store = std::make_unique<SaveDataModel>(folder, std::move(options));
    s.store->RegisterSave(std::make_unique<UserSaveModel>()).RegisterSave(std::make_unique<ProgressionSaveModel>());
    s.user = &s.store->Get<UserSaveModel>();
    s.progression = &s.store->Get<ProgressionSaveModel>();
    return s;
}

TEST(SaveDataModel, FirstStartCreatesFolderAndBothFilesByteForByte) {
    test::TempFolder tmp;
    // Makes sure that the saves folder is created by opening the store and not by the test's own
    // set-up.
    ASSERT_FALSE(std::filesystem::exists(tmp.Saves()));
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.store->GetDataPath(*s.user), tmp.Saves() / "UserSaveModel.dgs");
    EXPECT_EQ(ReadText(tmp.Saves() / "UserSaveModel.dgs"), kUserFirstStart);
    EXPECT_EQ(ReadText(tmp.Saves() / "ProgressionSaveModel.dgs"), kProgressionFirstStart);
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 0);
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Gem), 20);
    // The fresh value is -1, not 0, so a game never timed can be told from one that has been
    // played for zero minutes.
    EXPECT_EQ(s.progression->TotalMinutesInGame(), -1);
}

TEST(SaveDataModel, ReopeningReadsWhatWasWritten) {
    test::TempFolder tmp;
    {
        Store s = Open(tmp.Path());
        // Each of these four calls writes its document by itself; there is no closing Save before
        // the scope ends, and the second store must still see them all.
        s.user->AddCurrency(ECurrencyType::Coin, 135, true);
        s.user->UnlockAndSetSkin(SkinUnlockData("Cowboy"));
        s.progression->UpdateLevelBotData(0, BotProgressionData("Gabe", 2));
        s.progression->SetProgressionRewardEarned(0, ELevelProgressionReward::Gems);
    }
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 135);
    EXPECT_EQ(s.user->GetActiveSkinName(), "Cowboy");
    EXPECT_EQ(ReadText(tmp.Saves() / "UserSaveModel.dgs"),
              R"({"CUR":{"Coin":{"CT":0,"A":135},"Gem":{"CT":1,"A":20}},"US":[{"N":"Cowboy","Name":"Cowboy"}],"ASN":"Cowboy"})");
    ASSERT_NE(s.progression->Level(0)->FindBot("Gabe"), nullptr);
    EXPECT_EQ(s.progression->Level(0)->FindBot("Gabe")->Tier, 2);
    EXPECT_TRUE(s.progression->Level(0)->IsRewardEarned(ELevelProgressionReward::Gems));
    // Serialising what was just loaded must give the file's exact text, so loading and saving
    // again changes nothing.
    EXPECT_EQ(s.progression->SerializeToText(), ReadText(tmp.Saves() / "ProgressionSaveModel.dgs"));
}

TEST(SaveDataModel, AShorterDocumentReplacesTheLongerTextWhole) {
    // Each save serialises into the document's kept text: nothing of a longer
    // earlier write may stay behind.
    test::TempFolder tmp;
    Store s = Open(tmp.Path());
    s.user->AddCurrency(ECurrencyType::Coin, 1234567, true);
    // 1234567 - 1234562 leaves 5, so the new text is six characters shorter than the one before.
    s.user->AddCurrency(ECurrencyType::Coin, -1234562, true);
    EXPECT_EQ(ReadText(tmp.Saves() / "UserSaveModel.dgs"),
              R"({"CUR":{"Coin":{"CT":0,"A":5},"Gem":{"CT":1,"A":20}},"US":[],"ASN":""})");
    EXPECT_EQ(ReadText(tmp.Saves() / "UserSaveModel.dgs"), s.user->SerializeToText());
}

TEST(SaveJsonWriter, SeparatesMembersAtEveryDepthAlsoPastSixtyFourLevels) {
    // Nested arrays, each with a member before and after the one inside it:
    // two levels are [0,[1,true,-1],0].
    for (const int depth : {1, 2, 63, 64, 65, 70}) {
        std::string out;
        SaveJsonWriter w(out);
        std::string expected;
        // On the way in, each level opens an array and writes its own depth as the first member.
        // The outermost bracket takes no comma; each deeper one follows a number and does.
        for (int i = 0; i < depth; ++i) {
            w.BeginArray();
            w.Int(i);
            expected += (i ? ",[" : "[") + std::to_string(i);
        }
        w.Bool(true);
        expected += ",true";
        // On the way out, each level adds a last member after the array inside it has closed, so
        // the writer must remember that the outer level already has members. Depths 63, 64 and 65
        // sit on both sides of the boundary.
        for (int i = depth - 1; i >= 0; --i) {
            w.Int(-i);
            w.EndArray();
            expected += "," + std::to_string(-i) + "]";
        }
        EXPECT_EQ(out, expected) << depth << " levels";
    }
}

TEST(SaveDataModel, RegisteringTheSameTypeTwiceThrowsAndKeepsTheFirst) {
    test::TempFolder tmp;
    Store s = Open(tmp.Path());
    // Added without writing, so the 7 exists only in memory. Finding it afterwards proves that the
    // first document was neither replaced nor loaded again.
    s.user->AddCurrency(ECurrencyType::Coin, 7, false);
    try {
        s.store->RegisterSave(std::make_unique<UserSaveModel>());
        FAIL() << "expected an exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "game::UserSaveModel already registered");
    }
    EXPECT_EQ(&s.store->Get<UserSaveModel>(), s.user);
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 7);
}

// One stored user file, with the balances expected after loading and the exact text expected after
// saving. The texts are compared whole, so key order counts.
struct MergeCase {
    const char* name;
    const char* userFile;
    const char* expectedAfterSave; // the document written back after one no-op save
    int32_t coins;
    int32_t gems;
};

class UserMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(UserMerge, FileIsMergedIntoTheConstructedDocument) {
    const MergeCase& c = GetParam();
    test::TempFolder tmp;
    WriteText(tmp.Saves() / "UserSaveModel.dgs", c.userFile);
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), c.coins);
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Gem), c.gems);
    // Repairs are not written at load time.
    EXPECT_EQ(ReadText(tmp.Saves() / "UserSaveModel.dgs"), c.userFile);
    // Nothing has changed since loading, so this save shows exactly what the merge produced.
    s.user->Save();
    EXPECT_EQ(ReadText(tmp.Saves() / "UserSaveModel.dgs"), c.expectedAfterSave);
}

// Missing currencies get their starting values, 0 coins and 20 gems. Currencies found in the file
// keep their order, so in MissingKeys Gem stays ahead of the added Coin. Where both skin names are
// present N wins over Name, and Name is used only when N is absent. An active skin missing from
// the unlocked list, such as Ghost, is kept as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserMerge,
    ::testing::Values(
        MergeCase{"OnlyCoin", R"({"CUR":{"Coin":{"CT":0,"A":55}},"US":[],"ASN":""})",
                  R"({"CUR":{"Coin":{"CT":0,"A":55},"Gem":{"CT":1,"A":20}},"US":[],"ASN":""})", 55, 20},
        MergeCase{"MissingKeys", R"({"CUR":{"Gem":{"A":3}}})",
                  R"({"CUR":{"Gem":{"CT":1,"A":3},"Coin":{"CT":0,"A":0}},"US":[],"ASN":""})", 0, 3},
        MergeCase{"ExtraKeysDisappear", R"({"Version":9,"CUR":{"Coin":{"CT":0,"A":1,"Bonus":true},"Gem":{"CT":1,"A":2}},"US":[{"Name":"Old","N":"New","X":1}],"ASN":"New","Z":[]})",
                  R"({"CUR":{"Coin":{"CT":0,"A":1},"Gem":{"CT":1,"A":2}},"US":[{"N":"New","Name":"New"}],"ASN":"New"})", 1, 2},
        MergeCase{"NameServesWithoutN", R"({"CUR":{},"US":[{"Name":"Pirate"}],"ASN":"Ghost"})",
                  R"({"CUR":{"Coin":{"CT":0,"A":0},"Gem":{"CT":1,"A":20}},"US":[{"N":"Pirate","Name":"Pirate"}],"ASN":"Ghost"})", 0, 20},
        MergeCase{"EmptyObject", "{}", kUserFirstStart, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveDataModel, ProgressionRecordsKeepConstructorValuesForMissingKeys) {
    test::TempFolder tmp;
    // No "ProgressionRewards", a monument without "ResourcesSpend", a car with one tier.
    WriteText(tmp.Saves() / "ProgressionSaveModel.dgs",
              R"({"LPSD":[{"Layer_Index":7,"MonumentBuilding":{"IsUnlocked":true},"CarProgressionData":{"PT":2},"ProgressionRewards":{"Gems":true},"BotsProgressionData":[{"N":"Gabe"},{"T":3,"N":"Rex"}],"UnlockedCarSkins":["Red"]}],"Extra":1})");
    Store s = Open(tmp.Path());
    const LevelProgressionData& l = *s.progression->Level(0);
    EXPECT_EQ(s.progression->TotalMinutesInGame(), -1);
    EXPECT_EQ(l.LayerIdx(), 7);
    EXPECT_TRUE(l.MonumentBuildingProgressionData().IsUnlocked());
    EXPECT_EQ(l.MonumentBuildingProgressionData().ResourcesSpend(), 0);
    // The first two values are the speed and power tiers. The file gives only PT, so the power
    // tier is 2 and the other three stay 0.
    EXPECT_EQ(l.CarData(), (CarProgressionData{0, 2, 0, 0}));
    ASSERT_EQ(l.BotsProgressionData().size(), 2u);
    // Gabe has no tier in the file and gets 0, while Rex lists its tier before its name, so the
    // order of keys must not matter.
    EXPECT_EQ(l.BotsProgressionData()[0], BotProgressionData("Gabe", 0));
    EXPECT_EQ(l.BotsProgressionData()[1], BotProgressionData("Rex", 3));
    // Pre-filled rewards survive, in their constructor order.
    EXPECT_EQ(l.ProgressionRewards().Count(), 3u);
    // The file names only Gems, yet three rewards are counted: the stored value is laid over the
    // constructor's entries and doesn't replace the set.
    EXPECT_FALSE(l.IsRewardEarned(ELevelProgressionReward::Coins));
    EXPECT_TRUE(l.IsRewardEarned(ELevelProgressionReward::Gems));
    s.progression->Save();
    EXPECT_EQ(ReadText(tmp.Saves() / "ProgressionSaveModel.dgs"),
              R"({"TMIG":-1,"CLI":0,"MALI":0,"LPSD":[{"Layer_Index":7,"UpgradesBuilding":{"BuyZone_CoinsSpend":0,"IsUnlocked":false,"IsBought":false},"OfficeBuilding":{"BuyZone_CoinsSpend":0,"IsUnlocked":false,"IsBought":false},"MonumentBuilding":{"ResourcesSpend":0,"BuyZone_CoinsSpend":0,"IsUnlocked":true,"IsBought":false},"CarProgressionData":{"ST":0,"PT":2,"CT":0,"CPUT":0},"BotsProgressionData":[{"N":"Gabe","T":0},{"N":"Rex","T":3}],"ProgressionRewards":{"Coins":false,"Gems":true,"UnlockStatue":false},"UnlockedCarSkins":["Red"],"CurrentCarSkin":""}]})");
}

TEST(SaveDataModel, ShortIslandListIsPaddedAndCurrentIndexClamped) {
    // One stored file with the repaired current index, highest open index and number of island
    // records.
    struct Case {
        const char* file;
        int32_t cli, mali;
        size_t records;
    };
    // Highest open index 2 needs three records, so two are added to the one stored. Current index
    // 5 with highest 1 drops to 1, and -3 rises to 0. A highest index of -1 becomes 0, and an
    // empty or absent list still ends with one record.
    const Case cases[] = {
        {R"({"CLI":2,"MALI":2,"LPSD":[{"Layer_Index":4}]})", 2, 2, 3},
        {R"({"CLI":5,"MALI":1,"LPSD":[{},{}]})", 1, 1, 2},
        {R"({"CLI":-3,"MALI":0,"LPSD":[]})", 0, 0, 1},
        {R"({"CLI":0,"MALI":-1})", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempFolder tmp;
        WriteText(tmp.Saves() / "ProgressionSaveModel.dgs", c.file);
        engine::LogCapture log;
        Store s = Open(tmp.Path());
        EXPECT_EQ(s.progression->CurrentLevelIdx(), c.cli);
        EXPECT_EQ(s.progression->MaxAvailableLevelIdx(), c.mali);
        EXPECT_EQ(s.progression->LevelsProgressionData().size(), c.records);
        // This is the rule that the repairs protect: the current index must lead to an existing
        // record.
        EXPECT_NE(s.progression->Level(s.progression->CurrentLevelIdx()), nullptr);
        // Each of the four files needs some repair, so at least one warning naming the file is
        // expected.
        EXPECT_GE(log.Count(engine::ELogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("ProgressionSaveModel.dgs"));
    }
    // The kept island's progress is untouched by the padding.
    test::TempFolder tmp;
    WriteText(tmp.Saves() / "ProgressionSaveModel.dgs", cases[0].file);
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.progression->Level(0)->LayerIdx(), 4);
    // An added island is an ordinary fresh record, equal to one built by the default constructor.
    EXPECT_EQ(*s.progression->Level(2), LevelProgressionData());
}

TEST(SaveDataModel, CrashBeforeTheRenameLeavesTheOldSaveIntact) {
    test::TempFolder tmp;
    {
        Store s = Open(tmp.Path());
        s.user->AddCurrency(ECurrencyType::Coin, 40, true);
    }
    const std::string before = ReadText(tmp.Saves() / "UserSaveModel.dgs");
    {
        SaveWriteOptions crashing;
        // The hook runs after the new text is written out and before it replaces the save, so
        // throwing from it imitates a stop between those two steps.
        crashing.beforeReplace = [](const std::filesystem::path&) { throw std::runtime_error("power cut"); };
        // The folder already holds valid files, so opening writes nothing and the hook does not
        // throw until the first real save below.
        Store s = Open(tmp.Path(), crashing);
        // The exception reaches the caller. The 1000 coins were already added in memory, which is
        // why the temporary file shows 40 + 1000 = 1040.
        EXPECT_THROW(s.user->AddCurrency(ECurrencyType::Coin, 1000, true), std::runtime_error);
        EXPECT_EQ(ReadText(tmp.Saves() / "UserSaveModel.dgs"), before);
        // The complete new text sat in the temporary file only.
        EXPECT_NE(ReadText(tmp.Saves() / "UserSaveModel.dgs.tmp").find("\"A\":1040"), std::string::npos);
    }
    // The temporary file is still in the folder, but loading takes the main file and its 40 coins.
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 40);
}

TEST(SaveDataModel, CrashAfterKeepingTheBackupResumesFromIt) {
    test::TempFolder tmp;
    {
        Store s = Open(tmp.Path());
        s.user->AddCurrency(ECurrencyType::Coin, 12, true);
    }
    // Stopped between the two renames: no main file, but the previous copy is there.
    auto file = tmp.Saves() / "UserSaveModel.dgs";
    // Moves the only save with the 12 coins to the backup name, leaving no main file. Opening must
    // treat this as an interrupted write and not as a first start, which would give 0 coins.
    std::filesystem::rename(file, SaveFileWriter::BackupPath(file));
    engine::LogCapture log;
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 12);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(log.Contains("restored from its previous copy", engine::ELogLevel::Warning));
}

TEST(SaveDataModel, WithSaveOffBatchIsLostOnCrashButFileStaysAtLastWrite) {
    test::TempFolder tmp;
    {
        Store s = Open(tmp.Path());
        // The first increment is written and the next five are not, so memory reaches 6 while the
        // file stays at 1. Closing the store writes nothing.
        s.progression->IncrementOfficeBuildingSpendCoins(0, true);
        for (int i = 0; i < 5; ++i) s.progression->IncrementOfficeBuildingSpendCoins(0, false);
        // Gone without the closing Save().
    }
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.progression->Level(0)->OfficeBuildingProgressionData().BuyZoneCoinsSpend(), 1);
}

// One damaged text for the user file and a fragment of the error it must log, such as the path of
// the bad field.
struct CorruptCase {
    const char* name;
    const char* text;
    const char* problem; // part of the logged error
};

class CorruptFile : public ::testing::TestWithParam<CorruptCase> {};

// Runs each damaged text against a folder where two writes have already been made, so a backup
// from before the last write exists.
TEST_P(CorruptFile, IsKeptAsideAndPlayContinuesFromThePreviousGoodCopy) {
    const CorruptCase& c = GetParam();
    test::TempFolder tmp;
    {
        Store s = Open(tmp.Path());
        s.user->AddCurrency(ECurrencyType::Coin, 300, true); // the .bak now holds the first-start copy
        s.user->AddCurrency(ECurrencyType::Gem, 5, true);    // and now the 300-coin copy
    }
    auto file = tmp.Saves() / "UserSaveModel.dgs";
    WriteText(file, c.text);
    engine::LogCapture log;
    Store s = Open(tmp.Path());
    // The backup is one write behind: the 300 coins are there, but the 5 gems added last are lost
    // and the amount is back at 20.
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 300);
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Gem), 20);
    EXPECT_TRUE(log.Contains("UserSaveModel.dgs", engine::ELogLevel::Error));
    EXPECT_TRUE(log.Contains(c.problem, engine::ELogLevel::Error)) << ::testing::PrintToString(log.Messages());
    auto aside = test::FilesStartingWith(tmp.Saves(), "UserSaveModel.dgs.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The damaged text is kept byte for byte under the new name, so it can still be examined.
    EXPECT_EQ(ReadText(tmp.Saves() / aside[0]), c.text);
    // The main file is good again.
    EXPECT_EQ(ReadText(file), s.user->SerializeToText());
}

// The first two texts can't be parsed at all. The others are valid JSON whose content doesn't fit
// the document: a string for a number, an array at the top, a number for a list, and 99999999999,
// which is above the 32-bit limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptFile,
    ::testing::Values(CorruptCase{"Truncated", R"({"CUR":{"Coin":{"CT":0,"A":1)", "not valid JSON"},
                      CorruptCase{"Empty", "", "not valid JSON"},
                      CorruptCase{"WrongType", R"({"CUR":{"Coin":{"CT":0,"A":"lots"}}})", "CUR.Coin.A: expected an integer"},
                      CorruptCase{"NotAnObject", "[1,2]", "expected an object"},
                      CorruptCase{"ListIsNumber", R"({"US":3})", "US: expected an array"},
                      CorruptCase{"OutOfRange", R"({"CUR":{"Coin":{"A":99999999999}}})", "32-bit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveDataModel, CorruptFileWithoutBackupStartsFreshAndKeepsTheFileAside) {
    test::TempFolder tmp;
    auto file = tmp.Saves() / "ProgressionSaveModel.dgs";
    // The text is valid JSON, and the fault lies three levels down. The logged path must lead to
    // it through both list indexes.
    WriteText(file, R"({"LPSD":[{"BotsProgressionData":[{"N":7}]}]})");
    engine::LogCapture log;
    Store s = Open(tmp.Path());
    EXPECT_TRUE(log.Contains("LPSD[0].BotsProgressionData[0].N: expected a string", engine::ELogLevel::Error));
    // With no earlier copy to resume from, the first-start document is written at once and takes
    // the place of the damaged file.
    EXPECT_EQ(ReadText(file), kProgressionFirstStart);
    EXPECT_EQ(test::FilesStartingWith(tmp.Saves(), "ProgressionSaveModel.dgs.corrupt-").size(), 1u);
}

TEST(SaveDataModel, DamagedBackupToo) {
    test::TempFolder tmp;
    auto file = tmp.Saves() / "UserSaveModel.dgs";
    WriteText(file, "{");
    // The backup is cut short as well, so the second attempt at loading also fails and only the
    // first-start values remain.
    WriteText(SaveFileWriter::BackupPath(file), "{\"CUR\":");
    engine::LogCapture log;
    Store s = Open(tmp.Path());
    EXPECT_EQ(ReadText(file), kUserFirstStart);
    // One error for each unreadable copy, and each is set aside under its own name so that neither
    // overwrites the other.
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 2);
    EXPECT_EQ(test::FilesStartingWith(tmp.Saves(), "UserSaveModel.dgs.corrupt-").size(), 1u);
    EXPECT_EQ(test::FilesStartingWith(tmp.Saves(), "UserSaveModel.dgs.bak.corrupt-").size(), 1u);
}

} // namespace
} // namespace game
