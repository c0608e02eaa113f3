// The island states on the shipped content: the loading window hears that
// loading is done on the first island only, choosing the current island again
// leaves play alone, and an island that cannot be loaded says so once, in the
// log and on the loading window, instead of loading for ever.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/loading/LoadingWindowData.h"
#include "game/core/states/LoadingIslandState.h"
#include "tests/game/level/LevelFixture.h"

namespace game::level_test {
namespace {

class IslandStates : public LevelFixture {
protected:
    LoadingWindowData* LastLoadingUpdate() const {
        for (auto it = ui.updated.rbegin(); it != ui.updated.rend(); ++it)
            if (it->type == EWindowType::Loading) return dynamic_cast<LoadingWindowData*>(it->data.get());
        return nullptr;
    }
    int LoadingUpdates() const {
        int n = 0;
        for (auto& u : ui.updated) n += u.type == EWindowType::Loading;
        return n;
    }
    // From the start-up scene, as the game starts: the loading window's show
    // ending is what carries the start-up on.
    void StartFromStartUp() {
        Boot("startup");
        auto* loading = ui.Last<LoadingWindowData>(EWindowType::Loading);
        ASSERT_NE(loading, nullptr);
        EXPECT_FALSE(loading->IsLoaded);
        ASSERT_TRUE(loading->OnShowed);
        loading->OnShowed();
    }
};

// It hears it as the ship sets off, so the voyage is watched, not covered.
TEST_F(IslandStates, OnlyTheFirstIslandTellsTheLoadingWindowThatLoadingIsDone) {
    StartFromStartUp();
    ASSERT_TRUE(RunUntilState(EGameState::ShipArrivingState));
    ASSERT_EQ(LoadingUpdates(), 1);
    EXPECT_TRUE(LastLoadingUpdate()->IsLoaded);
    EXPECT_TRUE(LastLoadingUpdate()->ErrorText.empty());
    ui.Hide(EWindowType::Loading); // as the real window does after its finished text

    ASSERT_TRUE(RunUntilState(EGameState::StartGame));
    EXPECT_EQ(LoadingUpdates(), 1);
    ASSERT_TRUE(RunUntilState(EGameState::InGame));
    progression->IncrementMaxAvailableLevelIdx();
    Level()->ChangeLevel(1);
    ASSERT_TRUE(RunUntilState(EGameState::StartGame, 40));
    EXPECT_EQ(progression->CurrentLevelIdx(), 1);
    EXPECT_EQ(LoadingUpdates(), 1) << "a later island leaves the loading window alone";
    EXPECT_FALSE(ui.IsShow(EWindowType::Loading));
}

TEST_F(IslandStates, ChoosingTheCurrentIslandAgainFiresNoDeparture) {
    BootIntoPlay();
    log.Clear();
    Level()->ChangeLevel(0);
    Step(10);
    EXPECT_TRUE(machine->StateIs(EGameState::InGame));
    EXPECT_FALSE(log.Contains("Transition game state from InGame to ShipDepartureState"));
    EXPECT_NE(Level()->DrillCar(), nullptr);
}

TEST_F(IslandStates, AnIslandThatCannotLoadIsReportedOnceAndShownOnTheLoadingWindow) {
    // The shipped content without island 1's scene.
    test::TempFolder content;
    fs::copy(DRILL_CONTENT_DIR, content.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(content.Path() / "scenes" / "island-1.json");
    contentDir = content.Path();
    BootIntoPlay();
    progression->IncrementMaxAvailableLevelIdx();
    Level()->ChangeLevel(1);
    ASSERT_TRUE(RunUntilState(EGameState::LoadingIslandState, 20));
    Step(30);

    EXPECT_TRUE(machine->StateIs(EGameState::LoadingIslandState)) << "nothing goes on without the island";
    int reports = 0;
    for (auto& e : log.Entries())
        if (e.level == engine::ELogLevel::Error && e.message.starts_with("Island 1 (scene 'island-1') could not be loaded: "))
            ++reports;
    EXPECT_EQ(reports, 1);
    auto* shown = ui.Last<LoadingWindowData>(EWindowType::Loading);
    ASSERT_NE(shown, nullptr) << "the loading window comes up with the error";
    EXPECT_EQ(shown->ErrorText, LoadingIslandState::kLoadFailedText);
    EXPECT_FALSE(shown->IsLoaded);
}

} // namespace
} // namespace game::level_test
