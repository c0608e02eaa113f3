/*
 * Runs each ready-made game state inside a small real state machine and checks what it asks of its
 * surroundings on entry and on exit. The fakes for the UI, the level controller, the level loader
 * and the scene source append to one shared journal, so a single list comparison covers both the
 * calls and their order across those objects. Enter() wires the container and starts the machine.
 * A test therefore sets its flags and fakes first, calls Enter(), reads the journal, and where the
 * exit matters fires ToMenu and reads it again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/economy/LevelsConfig.h"
#include "game/core/loading/ILevelData.h"
#include "game/core/loading/ILevelLoader.h"
#include "game/core/loading/LevelLoadingManager.h"
#include "game/core/loading/LevelModuleSettingsConfig.h"
#include "game/core/states/BaseFailState.h"
#include "game/core/states/BaseInGameState.h"
#include "game/core/states/BaseMenuGameState.h"
#include "game/core/states/BasePauseGameState.h"
#include "game/core/states/BaseRestartState.h"
#include "game/core/states/BaseReviveState.h"
#include "game/core/states/BaseStartGameState.h"
#include "game/core/states/BaseWinState.h"
#include "game/core/states/GameStateMachine.h"
#include "game/core/states/GameStateMachineConfig.h"
#include "game/core/states/GameStateMachineInstaller.h"
#include "game/common/IUIManager.h"
#include "game/save/ProgressionSaveModel.h"
#include "tests/game/core/states/RecordingState.h"

namespace game {
namespace {

using Journal = std::vector<std::string>;

// The window names live with the UI module; the core tests read them from the enum table.
std::string Name(EWindowType type) {
    using Info = engine::EnumInfo<EWindowType>;
    // Values and names are parallel tables, so the index of the matching value is also the index
    // of its name.
    for (size_t i = 0; i < std::size(Info::values); ++i)
        if (Info::values[i] == static_cast<int32_t>(type)) return Info::names[i];
    // A value missing from the table comes out as its number, which keeps journal lines for
    // different windows distinct.
    return std::to_string(static_cast<int32_t>(type));
}

// Remembers which windows are up, so IsShow answers in line with earlier Show and Hide calls.
// Tests may also edit the showing set directly, which changes the answer without leaving a journal
// line.
class FakeUI : public IUIManager {
public:
    explicit FakeUI(Journal& j) : journal(j) {}
    void Show(EWindowType type, std::shared_ptr<IBaseWindowData>) override {
        journal.push_back("Show(" + Name(type) + ")");
        showing.insert(type);
    }
    // Leaves no journal line, so the expected lists say nothing about window updates.
    void UpdateWindow(EWindowType, std::shared_ptr<IBaseWindowData>) override {}
    void Hide(EWindowType type) override {
        journal.push_back("Hide(" + Name(type) + ")");
        showing.erase(type);
    }
    bool IsShow(EWindowType type) const override { return showing.count(type) != 0; }
    Journal& journal;
    std::set<EWindowType> showing;
};

class FakeLevelData : public ILevelData {
public:
    PlatformsController* GetPlatformsController() override { return nullptr; }
};

// Journals the calls that drive a level's flow and ignores the rest of the interface.
// PreStartLevel is journaled although no expected list contains it, so a state that called it
// would fail the comparison.
class FakeLevelController : public ILevelController {
public:
    explicit FakeLevelController(Journal& j) : journal(j) {}
    ILevelData* LevelData() override { return levelData; }
    void Initialize(ILevelData* data) override {
        // LevelData() returns null until this runs. The pointer is borrowed: the data belongs to
        // the loader.
        levelData = data;
        journal.push_back("Initialize");
    }
    void PreStartLevel() override { journal.push_back("PreStartLevel"); }
    void StartLevel() override { journal.push_back("StartLevel"); }
    void CompleteLevel() override {}
    void FailLevel() override {}
    void RestartLevel() override { journal.push_back("RestartLevel"); }
    void ReviveLevel() override { journal.push_back("ReviveLevel"); }
    void ChangeLevel(int) override {}
    void SetPause(bool p) override { journal.push_back(p ? "SetPause(true)" : "SetPause(false)"); }
    void SetCameraUnderground(bool) override {}
    void EnterUpgrades(engine::Node&) override {}
    void EnterHiring() override {}
    void EnterMap() override {}
    void CreateBot(const BotProgressionData&) override {}
    bool IsCarAbove(float) override { return false; }
    bool IsCarUnderSurface() override { return false; }
    Journal& journal;
    ILevelData* levelData = nullptr;
};

class FakeLoader : public ILevelLoader {
public:
    explicit FakeLoader(Journal& j) : journal(j) {}
    engine::Task<ILevelData*> LoadLevel(const ILevelLoadData& data) override {
        // Journaled before the failure check, so a load that throws still shows that it was
        // requested.
        journal.push_back("LoadLevel(" + data.LoadValue() + ")");
        if (fail) throw std::runtime_error("Can't find Level data on level prefab");
        co_return &level;
    }
    // Read on each LoadLevel call, so it has to be set before Enter() starts the machine.
    bool fail = false;
    void SetRoot(engine::Node*) override {}
    void TryUnloadActiveLevel() override { journal.push_back("TryUnloadActiveLevel"); }
    Journal& journal;
    FakeLevelData level;
};

// Menu scenes come out empty; the journal shows which ones were asked for.
class RecordingSceneSource : public engine::ISceneSource {
public:
    explicit RecordingSceneSource(Journal& j) : journal(j) {}
    bool Populate(engine::Scene&, std::string_view key, std::string&) override {
        journal.push_back("LoadScene(" + std::string(key) + ")");
        // Success with nothing added still leaves a scene that FindScene can find, which the
        // unload test relies on.
        return true;
    }
    Journal& journal;
};

// One row of the table: the state to build, the settings it runs under and the exact journal
// expected from each half of the test.
struct LibraryCase {
    const char* name;
    // A factory instead of a finished state: googletest copies parameter values, which a
    // unique_ptr member would forbid, and each run gets a state with no leftovers.
    std::function<std::unique_ptr<BaseGameState>()> make;
    EGameState type;
    bool showLevelInMenu;
    bool menuAsScene;
    Journal onEnter; // "After.OnEnter(...)" when the state moves on by itself
    Journal onExit;
};

// googletest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.name; }

template <class T> std::function<std::unique_ptr<BaseGameState>()> Make() {
    return [] { return std::make_unique<T>(); };
}

// Shared by the table test and the plain TEST_F cases below. The latter have no parameter, so they
// must not call GetParam().
class LibraryStates : public ::testing::TestWithParam<LibraryCase> {
protected:
    LibraryStates() : ui(journal), level(journal), loader(journal), sceneSource(journal), container(&world) {
        SceneLevelLoadData island;
        island.sceneName = "island-0";
        // The only scene level, so progression at island 0 leads to it and a load is journaled as
        // LoadLevel(island-0).
        levels.MutableSceneLevels().data.push_back(island);
        levels.MutableSceneLevels().Prepare();
        world.Scenes().SetSource(&sceneSource);
        model.SetLevelController(&level);
    }

    // Runs the state as the start state of a one-edge graph: Next (or ToMenu)
    // leads to a recording state, so leaving shows up in the journal.
    void Enter(BaseGameState& state) {
        // Both triggers lead to the same place, so a state that fires Next by itself and one that
        // waits for ToMenu both end in the recording state. That state gets no transitions, so a
        // further trigger finds no way out of it.
        state.AddTransition(EGameStatesTrigger::Next, &after);
        state.AddTransition(EGameStatesTrigger::ToMenu, &after);
        config.SetStartState(&state);
        config.AddState(&state);
        container.AttachTo(world);
        container.Bind<engine::World>().FromInstance(&world);
        container.Bind<IUIManager>().FromInstance(&ui);
        container.Bind<GameDataModel>().FromInstance(&model);
        container.Bind<LevelModuleSettingsConfig>().FromInstance(&settings);
        container.Bind<ILevelLoader>().FromInstance(&loader);
        // Built from the fixture's own progression and level table, so the manager works on the
        // data set up in the constructor.
        container.Bind<LevelLoadingManager>().FromMethod(
            [this](engine::Resolver&) { return std::make_unique<LevelLoadingManager>(progression, levels); });
        InstallGameStateMachine(container, &config);
        container.FinishInstallation();
        machine = &container.Resolve<GameStateMachine>();
        // Starts the machine in the start state. The tests compare the journal straight after this
        // without running a frame, so the entry work has to finish within this call.
        machine->Init();
    }

    // Declared first because the fakes and the recording state take a reference to it. Members are
    // built in declaration order and destroyed in reverse, so the journal outlives its writers.
    Journal journal;
    FakeUI ui;
    FakeLevelController level;
    FakeLoader loader;
    RecordingSceneSource sceneSource;
    GameDataModel model;
    LevelModuleSettingsConfig settings;
    ProgressionSaveModel progression; // island 0
    LevelsConfig levels;
    // Has to stay above the container, whose constructor receives its address.
    engine::World world;
    engine::Container container;
    GameStateMachineConfig config;
    // Its type matches no state in the table, so StateIs can tell it from the state under test.
    test::RecordingState after{EGameState::ShipArrivingState, journal, "After"};
    // Null until Enter() has resolved it from the container.
    GameStateMachine* machine = nullptr;
};

TEST_P(LibraryStates, EnterAndExitAsTabled) {
    const LibraryCase& c = GetParam();
    settings.showLevelInMenu = c.showLevelInMenu;
    settings.menuAsScene = c.menuAsScene;
    std::unique_ptr<BaseGameState> state = c.make();
    EXPECT_EQ(state->StateType(), c.type);

    Enter(*state);
    EXPECT_EQ(journal, c.onEnter);

    // Cleared so the second comparison sees only the exit. For Pause the entry leaves
    // SetPause(true) and Show(Pause), and the trigger then leaves SetPause(false), Hide(Pause) and
    // After.OnEnter(Pause).
    journal.clear();
    machine->SetTrigger(EGameStatesTrigger::ToMenu); // a state that moved on already ignores it
    EXPECT_EQ(journal, c.onExit);
}

// The name inside After.OnEnter(...) is the type of the state that was left. StartGame appears
// twice: with showLevelInMenu off it loads and initializes the level before starting it, with it
// on it goes straight to StartLevel. The final lambda turns row names into test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, LibraryStates,
    ::testing::Values(
        LibraryCase{"MenuWithLevel", Make<BaseMenuGameState>(), EGameState::Menu, true, false,
                    {"LoadLevel(island-0)", "Initialize", "Show(Menu)"},
                    {"Hide(Menu)", "After.OnEnter(Menu)"}},
        LibraryCase{"MenuAsScene", Make<BaseMenuGameState>(), EGameState::Menu, false, true,
                    {"TryUnloadActiveLevel", "LoadScene(MenuScene)", "Show(Menu)"},
                    {"Hide(Menu)", "After.OnEnter(Menu)"}},
        LibraryCase{"StartLoadsTheLevel", Make<BaseStartGameState>(), EGameState::StartGame, false, false,
                    {"LoadLevel(island-0)", "Initialize", "StartLevel", "After.OnEnter(StartGame)"}, {}},
        LibraryCase{"StartBehindMenuLevel", Make<BaseStartGameState>(), EGameState::StartGame, true, false,
                    {"StartLevel", "After.OnEnter(StartGame)"}, {}},
        LibraryCase{"InGame", Make<BaseInGameState>(), EGameState::InGame, false, false, {"Show(Game)"},
                    {"Hide(Game)", "After.OnEnter(InGame)"}},
        LibraryCase{"Win", Make<BaseWinState>(), EGameState::Win, false, false, {"Show(Win)"},
                    {"Hide(Win)", "After.OnEnter(Win)"}},
        LibraryCase{"Fail", Make<BaseFailState>(), EGameState::Lose, false, false, {"Show(Lose)"},
                    {"Hide(Lose)", "After.OnEnter(Lose)"}},
        LibraryCase{"Restart", Make<BaseRestartState>(), EGameState::Restart, false, false,
                    {"RestartLevel", "After.OnEnter(Restart)"}, {}},
        LibraryCase{"Revive", Make<BaseReviveState>(), EGameState::Revive, false, false,
                    {"ReviveLevel", "After.OnEnter(Revive)"}, {}},
        LibraryCase{"Pause", Make<BasePauseGameState>(), EGameState::Pause, false, false,
                    {"SetPause(true)", "Show(Pause)"}, {"SetPause(false)", "Hide(Pause)", "After.OnEnter(Pause)"}}),
    [](const ::testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

TEST_F(LibraryStates, WindowsAreShownOnlyWhenHiddenAndHiddenOnlyWhenShown) {
    BaseInGameState inGame;
    ui.showing.insert(EWindowType::Game); // already up: no second show
    Enter(inGame);
    EXPECT_TRUE(journal.empty());
    ui.showing.clear(); // gone meanwhile: nothing to hide
    machine->SetTrigger(EGameStatesTrigger::ToMenu);
    EXPECT_EQ(journal, (Journal{"After.OnEnter(InGame)"}));
}

// The table rows cannot show the unload, since the fake source journals only loads; the world is
// asked for the scene instead.
TEST_F(LibraryStates, MenuSceneIsUnloadedOnExit) {
    settings.menuAsScene = true;
    BaseMenuGameState menu;
    Enter(menu);
    ASSERT_NE(world.Scenes().FindScene("MenuScene"), nullptr);
    machine->SetTrigger(EGameStatesTrigger::ToMenu);
    EXPECT_EQ(world.Scenes().FindScene("MenuScene"), nullptr);
}

// The journal stops at the load request: no Initialize, no StartLevel and no move to the recording
// state.
TEST_F(LibraryStates, FailedLevelLoadIsLoggedAndTheStartStateStays) {
    loader.fail = true;
    BaseStartGameState start;
    // Created before Enter() because the failed load is logged while the machine starts.
    engine::LogCapture log;
    Enter(start);
    EXPECT_EQ(journal, (Journal{"LoadLevel(island-0)"}));
    EXPECT_TRUE(log.Contains("Can't find Level data on level prefab", engine::ELogLevel::Error));
    EXPECT_TRUE(machine->StateIs(EGameState::StartGame));
}

TEST_F(LibraryStates, MissingLevelControllerIsLoggedAndTheStateStillMovesOn) {
    // Replaces the controller set by the fixture's constructor, before the model is bound and the
    // state runs.
    model.SetLevelController(nullptr);
    BaseRestartState restart;
    engine::LogCapture log;
    Enter(restart);
    EXPECT_EQ(journal, (Journal{"After.OnEnter(Restart)"}));
    // Exactly one error: the missing controller is reported once, not once per step.
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1);
}

} // namespace
} // namespace game
