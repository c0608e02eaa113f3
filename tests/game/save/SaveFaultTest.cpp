// Faults that must never cost the player's progress: writes that fail at start
// or in play, files that read as empty, names and values from other versions.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "game/save/PendingSaveWrites.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/SaveDataModel.h"
#include "game/save/UserSaveModel.h"
#include "SaveTestSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::ELogLevel;
using test::FilesStartingWith;
using test::ReadText;
using test::WriteText;

// Owns the save store and keeps shortcuts to its two models. The raw pointers own nothing and are
// good only while `store` lives. Moving a Store moves just the unique_ptr, so the pointers stay
// right when Open returns one.
struct Store {
    std::unique_ptr<SaveDataModel> store;
    UserSaveModel* user = nullptr;
    ProgressionSaveModel* progression = nullptr;
};

// Stands for one game start; calling it twice on the same folder plays a restart. A LogCapture has
// to exist before the call to catch what loading reports.
Store Open(const fs::path& folder, engine::IFileSystem* files = nullptr, int32_t islands = 0) {
    SaveWriteOptions options;
    options.fileSystem = files;
    Store s;
    s.store = std::make_unique<SaveDataModel>(folder, options);
    auto progression = std::make_unique<ProgressionSaveModel>();
    // The count goes in before the model is handed over: the local pointer is empty after
    // std::move, and the open islands read from the file are bounded by this count.
    progression->SetIslandCount(islands);
    s.store->RegisterSave(std::make_unique<UserSaveModel>()).RegisterSave(std::move(progression));
    s.user = &s.store->Get<UserSaveModel>();
    s.progression = &s.store->Get<ProgressionSaveModel>();
    return s;
}

// Compared byte for byte with the previous copy later on, so spacing and key order matter. The 300
// coins cannot be mistaken for a first start, which has 0.
const char* kUser300 = R"({"CUR":{"Coin":{"CT":0,"A":300},"Gem":{"CT":1,"A":20}},"US":[],"ASN":""})";

// A previous copy holding 300 coins, and a main file as the case wants it.
fs::path PrepareUser(const test::TempFolder& tmp, const char* mainText) {
    auto file = tmp.Saves() / "UserSaveModel.dgs";
    WriteText(SaveFileWriter::BackupPath(file), kUser300);
    // A null text leaves only the previous copy on disk, while an empty string would still create
    // a main file.
    if (mainText) WriteText(file, mainText);
    return file;
}

struct RestoreCase {
    const char* name;
    const char* mainText; // null: no main file (stopped between the renames)
    bool readOnly;        // else the disk is full
};

class RestoreWriteFails : public ::testing::TestWithParam<RestoreCase> {};

// The content has to come from the previous copy although nothing can be written back. The copy
// must therefore be neither moved nor marked as damaged, since it is the one good version left for
// the next start.
TEST_P(RestoreWriteFails, KeepsThePreviousCopyAndPlaysFromItsContent) {
    const RestoreCase& c = GetParam();
    test::TempFolder tmp;
    auto file = PrepareUser(tmp, c.mainText);
    test::FaultyFileSystem files;
    (c.readOnly ? files.readOnly : files.diskFull) = true;
    {
        engine::LogCapture log;
        Store s = Open(tmp.Path(), &files);
        // 300 can only come from the previous copy, because the main file is broken or absent in
        // all four cases.
        EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 300);
        EXPECT_FALSE(log.Contains("damaged too")) << ::testing::PrintToString(log.Messages());
        // The expected reasons are the endings of the FileError texts thrown by FaultyFileSystem,
        // so the cause of the failed write has to reach the log unchanged.
        EXPECT_TRUE(log.Contains(c.readOnly ? "Read-only file system" : "No space left on device", ELogLevel::Error));
        EXPECT_TRUE(s.store->WriteStatus().failing);
        // The good copy is where it was, untouched.
        EXPECT_EQ(ReadText(SaveFileWriter::BackupPath(file)), kUser300);
        EXPECT_TRUE(FilesStartingWith(tmp.Saves(), "UserSaveModel.dgs.bak.corrupt-").empty());
        // Only DamagedMainReadOnly gets here. On a full disk the rename still works, so the
        // damaged file can be moved aside, and without a main file there is nothing to move.
        if (c.readOnly && c.mainText) {
            EXPECT_TRUE(log.Contains("left in place, it could not be moved aside", ELogLevel::Error));
            // A log line claiming the file was kept under another name would be false here, as the
            // rename failed.
            EXPECT_FALSE(log.Contains("kept as"));
            EXPECT_EQ(ReadText(file), c.mainText);
        }
    }
    // Space is free again: the next start still has the progress.
    Store s = Open(tmp.Path());
    // The first store is gone by now and this one uses the real file system, so the 300 coins are
    // read from disk and not from memory.
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreWriteFails,
                         ::testing::Values(RestoreCase{"DamagedMainDiskFull", "{\"CUR\":", false},
                                           RestoreCase{"DamagedMainReadOnly", "{\"CUR\":", true},
                                           RestoreCase{"NoMainDiskFull", nullptr, false},
                                           RestoreCase{"NoMainReadOnly", nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged main file that could not be moved at start must still be dealt with later. If the
// first successful write simply rotated the main file into the previous copy, the broken text
// would replace the only good version.
TEST(SaveFaults, DamagedFileLeftInPlaceIsMovedAsideBeforeTheFirstWriteAndNeverBecomesTheBackup) {
    test::TempFolder tmp;
    auto file = PrepareUser(tmp, "{\"CUR\":");
    test::FaultyFileSystem files;
    files.readOnly = true;
    Store s = Open(tmp.Path(), &files);
    // This write fails, but the balance in memory goes from 300 to 305.
    s.user->AddCurrency(ECurrencyType::Coin, 5, true);
    files.readOnly = false;
    // The first write that can succeed. It carries both additions, 300 + 5 + 5 = 310, which is the
    // amount looked for in the file below.
    s.user->AddCurrency(ECurrencyType::Coin, 5, true);
    EXPECT_EQ(ReadText(file), s.user->SerializeToText());
    EXPECT_NE(ReadText(file).find("\"A\":310"), std::string::npos);
    auto aside = FilesStartingWith(tmp.Saves(), "UserSaveModel.dgs.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(tmp.Saves() / aside[0]), "{\"CUR\":");
    EXPECT_NE(ReadText(SaveFileWriter::BackupPath(file)), "{\"CUR\":");
}

// The worst start: the main file is cut off, there is no previous copy, and nothing can be moved
// or written. The model falls back to its defaults, with island 0 as the highest open one, and the
// damaged file keeps its bytes.
TEST(SaveFaults, ReadOnlyFolderWithoutAnyGoodCopyStillStarts) {
    test::TempFolder tmp;
    auto file = tmp.Saves() / "ProgressionSaveModel.dgs";
    WriteText(file, "[");
    test::FaultyFileSystem files;
    files.readOnly = true;
    engine::LogCapture log;
    Store s = Open(tmp.Path(), &files);
    EXPECT_EQ(s.progression->MaxAvailableLevelIdx(), 0);
    EXPECT_EQ(ReadText(file), "[");
    EXPECT_TRUE(log.Contains("left in place", ELogLevel::Error));
}

// Follows one outage from start to end. The listener hears about changes of the overall state, not
// about each failed write, so there is one notice when trouble begins and one when every document
// is on disk again.
TEST(SaveFaults, WriteFailureInPlayIsLoggedOnceKeptInMemoryAndRetried) {
    test::TempFolder tmp;
    test::FaultyFileSystem files;
    Store s = Open(tmp.Path(), &files);
    std::vector<SaveWriteStatus> notices;
    s.store->SetWriteStatusListener([&](const SaveWriteStatus& st) { notices.push_back(st); });
    auto file = tmp.Saves() / "UserSaveModel.dgs";
    // Taken while the disk still works, so that the comparison below shows a failed write leaves
    // the old file as it was.
    const std::string before = ReadText(file);

    files.diskFull = true;
    engine::LogCapture log;
    // True reports that the balance changed, not that it reached the disk.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(s.user->AddCurrency(ECurrencyType::Coin, 10, true)); // never throws
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 40);
    EXPECT_EQ(ReadText(file), before);
    // Four writes failed, but only the first is logged; otherwise a full disk would flood the log
    // during play.
    EXPECT_EQ(log.Count(ELogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("UserSaveModel.dgs", ELogLevel::Error));
    EXPECT_TRUE(log.Contains("No space left on device", ELogLevel::Error));
    EXPECT_TRUE(s.user->HasFailedWrite());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].failing);
    EXPECT_NE(notices[0].file.find("UserSaveModel.dgs"), std::string::npos);
    EXPECT_NE(notices[0].reason.find("No space left"), std::string::npos);

    // The progression document failing too is no second notice.
    s.progression->SetTotalMinutesInGame(3);
    // The state was already failing, so a second document joining in changes nothing for the
    // listener.
    EXPECT_EQ(notices.size(), 1u);

    files.diskFull = false;
    s.user->AddCurrency(ECurrencyType::Coin, 1, true);
    // 4 x 10 coins from the outage plus 1 now gives 41: a later write carries the whole document,
    // so the missed ones need no replay.
    EXPECT_NE(ReadText(file).find("\"A\":41"), std::string::npos);
    EXPECT_TRUE(s.store->WriteStatus().failing); // the progression file is still behind
    // The flush writes what is behind without any further change.
    EXPECT_TRUE(s.store->FlushUnwritten());
    EXPECT_NE(ReadText(tmp.Saves() / "ProgressionSaveModel.dgs").find("\"TMIG\":3"), std::string::npos);
    EXPECT_FALSE(s.store->WriteStatus().failing);
    // The second notice comes only after the flush, not after the user file alone had recovered.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_FALSE(notices[1].failing);
}

// The folder is removed after the store was opened, so a write cannot rely on it having been there
// at start.
TEST(SaveFaults, MissingSaveFolderIsMadeAgainAtTheNextWrite) {
    test::TempFolder tmp;
    Store s = Open(tmp.Path());
    fs::remove_all(tmp.Saves());
    EXPECT_TRUE(s.user->BaseSave::Save());
    EXPECT_EQ(ReadText(tmp.Saves() / "UserSaveModel.dgs"), s.user->SerializeToText());
}

// Changes made without saving, and those a hook adds at the last moment, must all be on disk after
// FlushAll. The hooks therefore have to run before the store decides which documents need writing.
TEST(SaveFaults, FlushWritesBatchesWhoseClosingSaveHasNotComeYet) {
    test::TempFolder tmp;
    test::FaultyFileSystem files;
    {
        Store s = Open(tmp.Path(), &files);
        PendingSaveWrites pending(s.store.get());
        int hookRuns = 0;
        // The hook stays registered only as long as this object is kept; ignoring the return value
        // would drop it at once.
        auto registration = pending.Register([&] {
            ++hookRuns;
            s.progression->IncrementOfficeBuildingSpendCoins(0, false);
        });
        {
            // Leaves its scope before the flush, which removes the hook. Were it still called,
            // ADD_FAILURE would fail the test.
            auto dropped = pending.Register([&] { ADD_FAILURE() << "a removed hook ran"; });
        }
        s.user->AddCurrency(ECurrencyType::Coin, 25, false);
        // Counting starts here so that files written while opening the store do not matter.
        const int writesBefore = files.writes;
        EXPECT_TRUE(pending.FlushAll());
        EXPECT_EQ(hookRuns, 1);
        // One write for the user document and one for the progression document, which only the
        // hook had changed.
        EXPECT_EQ(files.writes, writesBefore + 2);
        // Nothing new: nothing written.
        registration.Reset();
        // With the hook gone nothing alters a document any more. Had it stayed, it would have
        // added another coin and caused a third write.
        EXPECT_TRUE(pending.FlushAll());
        EXPECT_EQ(files.writes, writesBefore + 2);
    }
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 25);
    // The single coin added by the hook's one run, read back from disk.
    EXPECT_EQ(s.progression->Level(0)->OfficeBuildingProgressionData().BuyZoneCoinsSpend(), 1);
}

struct EmptyCase {
    const char* name;
    const char* text;
};

class EmptyLooking : public ::testing::TestWithParam<EmptyCase> {};

// These texts are valid JSON, so parsing alone finds no fault. What gives them away is the missing
// coin entry while the previous copy holds 300 coins; 3 gems without a coin entry still count as
// empty.
TEST_P(EmptyLooking, UserFileIsTreatedAsDamagedWhenThePreviousCopyHoldsProgress) {
    test::TempFolder tmp;
    auto file = PrepareUser(tmp, GetParam().text);
    engine::LogCapture log;
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 300);
    EXPECT_TRUE(log.Contains("reads as empty", ELogLevel::Error));
    auto aside = FilesStartingWith(tmp.Saves(), "UserSaveModel.dgs.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(tmp.Saves() / aside[0]), GetParam().text);
    // The restored content has also been written back as the main file, so the next start does not
    // depend on the previous copy.
    EXPECT_EQ(ReadText(file), s.user->SerializeToText());
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyLooking,
                         ::testing::Values(EmptyCase{"EmptyObject", "{}"}, EmptyCase{"EmptyWallet", R"({"CUR":{}})"},
                                           EmptyCase{"NoCoinEntry", R"({"CUR":{"Gem":{"CT":1,"A":3}},"US":[]})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFaults, EmptyProgressionFileGivesWayToThePreviousCopy) {
    test::TempFolder tmp;
    {
        Store s = Open(tmp.Path());
        // Two saves are needed: the first puts layer 7 into the main file, the second pushes that
        // version into the previous copy.
        s.progression->UpdateLevelLayerIdx(0, 7);
        s.progression->SetTotalMinutesInGame(12); // the copy now holds layer 7
    }
    WriteText(tmp.Saves() / "ProgressionSaveModel.dgs", "{}");
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.progression->Level(0)->LayerIdx(), 7);
}

// The counterpart to EmptyLooking: when the previous copy is absent, just as empty, or damaged,
// the main file is the best there is. It is then used as it stands, with a warning and without
// being moved aside.
TEST(SaveFaults, EmptyFileWithNothingBetterIsUsedWithAWarning) {
    const char* previous[] = {nullptr, "{}", "{\"CUR\":"};
    for (const char* copy : previous) {
        SCOPED_TRACE(copy ? copy : "(no copy)");
        test::TempFolder tmp;
        auto file = tmp.Saves() / "UserSaveModel.dgs";
        WriteText(file, R"({"CUR":{"Gem":{"CT":0,"A":3}}})"); // and one value to repair
        if (copy) WriteText(SaveFileWriter::BackupPath(file), copy);
        engine::LogCapture log;
        Store s = Open(tmp.Path());
        EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Gem), 3);
        EXPECT_TRUE(log.Contains("holds no progress", ELogLevel::Warning));
        const auto& lines = log.Messages();
        // Counted instead of searched for, so a repair that is reported twice fails as well.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& m) { return m.find("CUR.Gem.CT: 0 does not match") != std::string::npos; }),
                  1)
            << ::testing::PrintToString(lines);
        EXPECT_EQ(log.Count(ELogLevel::Error), 0);
        EXPECT_TRUE(FilesStartingWith(tmp.Saves(), "UserSaveModel.dgs.corrupt-").empty());
    }
}

// Unknown entries must neither make the file count as damaged nor disappear at the next save, or
// going back to an older version once would cost the player what the newer one had stored.
TEST(SaveFaults, NamesFromANewerVersionAreSkippedAndTheRestIsRead) {
    test::TempFolder tmp;
    WriteText(tmp.Saves() / "UserSaveModel.dgs",
              R"({"CUR":{"Coin":{"CT":0,"A":55},"Ruby":{"CT":5,"A":9},"Gem":{"CT":1,"A":4}},"US":[{"N":"Cowboy"}],"ASN":"Cowboy"})");
    WriteText(tmp.Saves() / "ProgressionSaveModel.dgs",
              R"({"LPSD":[{"Layer_Index":6,"ProgressionRewards":{"Coins":true,"Diamonds":true}}]})");
    engine::LogCapture log;
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 55);
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Gem), 4);
    EXPECT_EQ(s.user->GetActiveSkinName(), "Cowboy");
    EXPECT_EQ(s.progression->Level(0)->LayerIdx(), 6);
    EXPECT_TRUE(s.progression->Level(0)->IsRewardEarned(ELevelProgressionReward::Coins));
    EXPECT_TRUE(log.Contains("CUR.Ruby: unknown currency, kept as it is and not used", ELogLevel::Warning));
    EXPECT_TRUE(log.Contains("LPSD[0].ProgressionRewards.Diamonds: unknown reward, kept as it is and not used",
                             ELogLevel::Warning));
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
    EXPECT_TRUE(FilesStartingWith(tmp.Saves(), "UserSaveModel.dgs.corrupt-").empty());
    // The newer currency goes back into the file, so the newer version finds it again.
    s.user->AddCurrency(ECurrencyType::Coin, 1, true);
    // Ruby stood before Gem in the file that was read but comes after it here: known currencies
    // are written first, the kept ones behind them.
    EXPECT_NE(ReadText(tmp.Saves() / "UserSaveModel.dgs").find(R"("Gem":{"CT":1,"A":4},"Ruby":{"CT":5,"A":9}})"),
              std::string::npos)
        << ReadText(tmp.Saves() / "UserSaveModel.dgs");
    s.progression->Save();
    // Diamonds likewise follows the three known rewards.
    EXPECT_NE(ReadText(tmp.Saves() / "ProgressionSaveModel.dgs").find(R"("UnlockStatue":false,"Diamonds":true})"),
              std::string::npos)
        << ReadText(tmp.Saves() / "ProgressionSaveModel.dgs");
}

// Bad values are repaired one by one, so a single wrong field does not cost the rest. The entry's
// name wins over its CT number: Gem with CT 0 stays Gem, keeps its 8 and is written back with CT
// 1.
TEST(SaveFaults, RepairedValuesAreLoggedWithFileAndPath) {
    test::TempFolder tmp;
    WriteText(tmp.Saves() / "UserSaveModel.dgs", R"({"CUR":{"Coin":{"CT":0,"A":-5},"Gem":{"CT":0,"A":8}}})");
    engine::LogCapture log;
    Store s = Open(tmp.Path());
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Coin), 0);
    EXPECT_EQ(s.user->GetCurrencyAmount(ECurrencyType::Gem), 8);
    EXPECT_TRUE(log.Contains("UserSaveModel.dgs: CUR.Coin.A: -5 is below 0, set to 0", ELogLevel::Warning));
    EXPECT_TRUE(log.Contains("CUR.Gem.CT: 0 does not match the entry's name, set to 1", ELogLevel::Warning));
    s.user->Save();
    EXPECT_NE(ReadText(tmp.Saves() / "UserSaveModel.dgs").find(R"("Gem":{"CT":1,"A":8})"), std::string::npos);
}

// MALI is the highest open index, so 4 islands allow at most 3. With a count of 0 the limit is
// kIslandCeiling instead, which gives kIslandCeiling - 1. An unbounded MALI of 2147483647 would
// ask for that many records.
TEST(SaveFaults, OpenIslandsAreBoundedByTheIslandsThatExist) {
    struct Case {
        const char* file;
        int32_t islands;
        int32_t mali, cli;
    };
    const Case cases[] = {
        {R"({"CLI":2,"MALI":1000000,"LPSD":[{},{"Layer_Index":5}]})", 4, 3, 2},
        {R"({"CLI":2147483647,"MALI":2147483647,"LPSD":[{}]})", 4, 3, 3},
        {R"({"MALI":2147483647,"LPSD":[{}]})", 0, ProgressionSaveModel::kIslandCeiling - 1, 0},
        {R"({"MALI":2,"LPSD":[{},{},{}]})", 4, 2, 0}, // in range: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempFolder tmp;
        WriteText(tmp.Saves() / "ProgressionSaveModel.dgs", c.file);
        engine::LogCapture log;
        Store s = Open(tmp.Path(), nullptr, c.islands);
        EXPECT_EQ(s.progression->MaxAvailableLevelIdx(), c.mali);
        EXPECT_EQ(s.progression->CurrentLevelIdx(), c.cli);
        // One record for every index from 0 to MALI; the first case brings two records and is
        // filled up to four.
        EXPECT_EQ(s.progression->LevelsProgressionData().size(), size_t(c.mali) + 1);
        // Picks the three cases whose MALI was cut; only the last expects 2.
        if (c.mali != 2) {
            EXPECT_TRUE(log.Contains("MALI", ELogLevel::Warning));
        }
    }
}

// With 2 islands, MALI 5 is cut to 1, but the third record is kept, not trimmed. Opening the next
// island must then use that record instead of appending a fourth.
TEST(SaveFaults, OpeningTheNextIslandReusesARecordKeptBeyondTheOpenOnes) {
    test::TempFolder tmp;
    WriteText(tmp.Saves() / "ProgressionSaveModel.dgs", R"({"MALI":5,"LPSD":[{},{"Layer_Index":9},{}]})");
    Store s = Open(tmp.Path(), nullptr, 2);
    ASSERT_EQ(s.progression->MaxAvailableLevelIdx(), 1);
    ASSERT_EQ(s.progression->LevelsProgressionData().size(), 3u);
    s.progression->IncrementMaxAvailableLevelIdx();
    EXPECT_EQ(s.progression->LevelsProgressionData().size(), 3u);
    EXPECT_EQ(s.progression->Level(1)->LayerIdx(), 9);
}

TEST(SaveFaults, AFolderInPlaceOfTheSaveFileIsNamedAsSuch) {
    test::TempFolder tmp;
    // The inner folder makes the obstacle non-empty, so it cannot be removed like an empty folder
    // and has to be moved as a whole.
    fs::create_directories(tmp.Saves() / "UserSaveModel.dgs" / "inner");
    engine::LogCapture log;
    Store s = Open(tmp.Path());
    EXPECT_TRUE(log.Contains("a folder has the save file's name", ELogLevel::Error));
    EXPECT_FALSE(log.Contains("not valid JSON"));
    // No previous copy exists, so the model starts fresh and its file takes the name the folder
    // has given up.
    EXPECT_EQ(ReadText(tmp.Saves() / "UserSaveModel.dgs"), test::kUserFirstStart);
    auto aside = FilesStartingWith(tmp.Saves(), "UserSaveModel.dgs.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(tmp.Saves() / aside[0] / "inner"));
}

} // namespace
} // namespace game
