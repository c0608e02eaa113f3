// The game from a fresh save, headless, started as a player starts it: the
// start-up scene and its loading window, the game scene, island 0 with the
// ship sailing in; a scripted finger walks the stick figure to the drill car,
// digs through the first layer, climbs to the factory and sells the load;
// then island 1 is chosen, the ship departs, island 1 loads, the ship arrives
// and play goes on there. The state machine's log shows the cycle in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/IslandCycleScript.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/GameBoot.h"
#include "game/core/SessionData.h"
#include "game/common/IUIManager.h"
#include "game/core/GameDataModel.h"
#include "game/core/states/GameStateMachine.h"
#include "game/level/LevelController.h"
#include "game/save/IProgressionSaveModel.h"
#include "tests/e2e/ShotWatch.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::e2e_test {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLimit = 150; // simulated seconds for the whole cycle

// The game from a fresh save as a player starts it, with the renderer's
// cameras and the UI, headless.
std::unique_ptr<GameBoot> BootFreshGame(const test::TempFolder& data) {
    SessionData::LoadFromLoading = false;
    GameBootOptions options;
    options.contentDir = DRILL_CONTENT_DIR;
    options.dataDir = data.Path();
    options.seed = 24301; // no scene: the configured start-up scene, as for a player
    options.headless = true;
    options.registerTypes = RegisterGameTypes;
    options.beforeInstall = [](engine::World& world, engine::Container&) {
        world.AddSystem(std::make_unique<engine::CameraBrain>(), engine::system_order::Cameras);
        world.AddSystem(std::make_unique<engine::RenderSystem>(), engine::system_order::Renderer);
        engine::UiSystem::Install(world);
    };
    auto boot = std::make_unique<GameBoot>(std::move(options));
    std::string error;
    EXPECT_TRUE(boot->Start(&error)) << error;
    return boot;
}

TEST(IslandCycleEndToEnd, FreshSaveBoardsDigsSellsAndSailsToTheNextIsland) {
    const bool verbose = std::getenv("DRILL_E2E_VERBOSE") != nullptr;
    if (verbose) engine::Log::SetStderrEnabled(true);
    engine::LogCapture log;
    test::TempFolder data;
    auto boot = BootFreshGame(data);
    engine::HeadlessApplication app(boot->GetWorld(), kFrame, {540, 960});

    IslandCycleScript script(*boot, app);
    while (!script.Finished() && boot->GetWorld().GetTime().UnscaledTime() < kLimit) script.Step();
    if (verbose)
        for (auto& line : script.Milestones()) std::fprintf(stderr, "%s\n", line.c_str());
    ASSERT_TRUE(script.Succeeded()) << (script.Milestones().empty() ? "nothing happened" : script.Milestones().back());

    // Island 0 at tier 0 pays floor(1 + 0) = 1 coin a resource item; coin
    // items in the load pay their own value on top.
    EXPECT_GT(script.ItemsSold(), 0);
    EXPECT_GE(script.CoinsEarned(), script.ItemsSold());

    // A nested transition (a state's entry firing the next trigger at once)
    // logs before the one that contains it: the island loads within its state's entry.
    std::vector<std::string> transitions;
    for (const auto& e : log.Entries())
        if (e.message.starts_with("Transition game state from ")) transitions.push_back(e.message.substr(27));
    EXPECT_EQ(transitions, (std::vector<std::string>{
                               "LoadingIslandState to ShipArrivingState",
                               "None to LoadingIslandState",
                               "ShipArrivingState to StartGame",
                               "StartGame to InGame",
                               "InGame to ShipDepartureState",
                               "LoadingIslandState to ShipArrivingState",
                               "ShipDepartureState to LoadingIslandState",
                               "ShipArrivingState to StartGame",
                               "StartGame to InGame",
                           }));

    auto& progression = boot->GetContainer().Resolve<IProgressionSaveModel>();
    EXPECT_EQ(progression.CurrentLevelIdx(), 1);
    bool island0 = false, island1 = false;
    for (engine::Scene* s : boot->GetWorld().Scenes().LoadedScenes()) {
        island0 |= s->Name() == "island-0";
        island1 |= s->Name() == "island-1";
    }
    EXPECT_FALSE(island0) << "the island left behind is unloaded";
    EXPECT_TRUE(island1);
    boot.reset();
    SessionData::LoadFromLoading = false;
}

// On the first start the loading cover hides the island's load and goes as
// the ship sets off: the player watches the voyage, not a loading text.
TEST(IslandCycleEndToEnd, TheLoadingCoverGoesAsTheShipSetsOff) {
    engine::LogCapture log;
    test::TempFolder data;
    auto boot = BootFreshGame(data);
    engine::HeadlessApplication app(boot->GetWorld(), kFrame, {540, 960});
    auto& machine = boot->GetContainer().Resolve<GameStateMachine>();
    auto& ui = boot->GetContainer().Resolve<IUIManager>();
    const auto now = [&] { return boot->GetWorld().GetTime().UnscaledTime(); };
    double sailingSince = -1, coverGoneAt = -1;
    while (coverGoneAt < 0 && !machine.StateIs(EGameState::InGame) && now() < kLimit) {
        app.Step();
        const bool covered = ui.IsShow(EWindowType::Loading);
        if (sailingSince < 0 && machine.StateIs(EGameState::ShipArrivingState)) {
            sailingSince = now();
            EXPECT_TRUE(covered) << "the island's load was not covered";
        }
        if (sailingSince >= 0 && !covered) coverGoneAt = now();
    }
    ASSERT_GE(sailingSince, 0) << "the ship never set off";
    ASSERT_GE(coverGoneAt, 0) << "the loading window never went";
    EXPECT_TRUE(machine.StateIs(EGameState::ShipArrivingState)) << "the voyage was over before the cover went";
    EXPECT_LT(coverGoneAt - sailingSince, 1.0);
    boot.reset();
    SessionData::LoadFromLoading = false;
}

// The first minute on island 0 as the player sees it: from the moment the
// car is theirs (the opening shot of the hole included) through the dig, the
// climb and the sale at the factory, the car's whole body stays in the picture
// and the camera glides between shots, never cutting.
TEST(IslandCycleEndToEnd, TheFirstMinuteKeepsTheCarInThePictureAndNeverCuts) {
    engine::LogCapture log;
    test::TempFolder data;
    auto boot = BootFreshGame(data);
    engine::HeadlessApplication app(boot->GetWorld(), kFrame, {540, 960});
    auto& machine = boot->GetContainer().Resolve<GameStateMachine>();
    auto& model = boot->GetContainer().Resolve<GameDataModel>();
    auto& watch = boot->GetWorld().AddSystem(std::make_unique<ShotWatch>(), 1000);
    watch.car = [&]() -> DrillCarCharacter* {
        auto* level = dynamic_cast<LevelController*>(model.CurrentLevelController());
        return level && machine.StateIs(EGameState::InGame) ? level->DrillCar() : nullptr;
    };

    IslandCycleScript script(*boot, app);
    while (!script.Finished() && script.Phase() != IslandCycleScript::EPhase::Leave &&
           boot->GetWorld().GetTime().UnscaledTime() < kLimit)
        script.Step();
    ASSERT_EQ(script.Phase(), IslandCycleScript::EPhase::Leave)
        << (script.Milestones().empty() ? "nothing happened" : script.Milestones().back());
    EXPECT_GT(watch.framesWatched, 600);
    EXPECT_EQ(watch.framesOutOfView, 0) << watch.firstOutOfView;
    // A blend of 0.8 s between shots 25 m apart moves the camera under a metre
    // a frame; a cut moves it the whole way at once.
    EXPECT_LT(watch.longestStep, 2.0f) << watch.longestStepAt;
    EXPECT_LT(watch.widestTurn, 10.0f) << watch.widestTurnAt;
    boot.reset();
    SessionData::LoadFromLoading = false;
}

} // namespace
} // namespace game::e2e_test
