// A frame of island 0 in play, booted as the game boots it for a player (the
// start-up scene, the game scene, the island and the ship; the camera brain,
// the UI and a renderer that draws nothing, as drillisles-sim has them), run by
// the real level controller, with none and with ten hired bots at work: the
// difference is what the bots cost a frame. A scripted finger walks the stick
// figure into the car; then the island is warmed for 20 simulated seconds, so
// every bot the level controller brought in (one a second) is out mining or
// carrying, and the pools have reached their size.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/HeadlessBoot.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/scene/Node.h"
#include "game/common/IUIManager.h"
#include "game/core/GameBoot.h"
#include "game/core/GameDataModel.h"
#include "game/core/SessionData.h"
#include "game/core/states/GameStateMachine.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/workers/BotCharacter.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// A data folder holding a progression save with `bots` hired on island 0.
fs::path DataDirWithBots(int bots) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path dir = fs::temp_directory_path() / ("drill-bots-bench-" + std::to_string(stamp));
    fs::create_directories(dir / "Saves");
    const char* names[] = {"Gabe", "Rex", "Dottie", "Master"};
    std::string list;
    for (int i = 0; i < bots; ++i)
        list += std::string(i ? "," : "") + "{\"N\":\"" + names[i % 4] + "\",\"T\":" + std::to_string(i % 5) + "}";
    std::ofstream(dir / "Saves" / "ProgressionSaveModel.dgs")
        << "{\"TMIG\":-1,\"CLI\":0,\"MALI\":0,\"LPSD\":[{\"Layer_Index\":0,\"CarProgressionData\":{\"ST\":0,\"PT\":0,"
           "\"CT\":0,\"CPUT\":0},\"BotsProgressionData\":["
        << list << "]}]}";
    return dir;
}

game::LevelController* Level(game::GameBoot& boot) {
    auto* model = boot.GetContainer().TryResolve<game::GameDataModel>();
    return model ? dynamic_cast<game::LevelController*>(model->CurrentLevelController()) : nullptr;
}

// Boards as a player does: once the ship is in and the loading window gone,
// the finger drags the stick figure towards the car until play starts.
bool WalkIntoPlay(game::GameBoot& boot, engine::HeadlessApplication& app) {
    constexpr engine::Vec2 kPress{270, 720};
    auto& machine = boot.GetContainer().Resolve<game::GameStateMachine>();
    auto& ui = boot.GetContainer().Resolve<game::IUIManager>();
    bool down = false;
    for (int i = 0; i < int(90 / kFrame) && !machine.StateIs(game::EGameState::InGame); ++i) {
        game::LevelController* level = Level(boot);
        engine::Node* figure = level ? level->StickmanPlayer() : nullptr;
        game::DrillCarCharacter* car = level ? level->DrillCar() : nullptr;
        if (machine.StateIs(game::EGameState::StartGame) && figure && car && !ui.IsShow(game::EWindowType::Loading)) {
            const engine::Vec3 d = car->GetNode().Position() - figure->Position();
            const float len = std::hypot(d.x, d.z);
            if (!down) app.Input().PointerDown(0, kPress);
            down = true;
            if (len > 1e-4f) app.Input().PointerMove(0, kPress + engine::Vec2{d.x / len, -d.z / len} * 80.0f);
        } else if (down) {
            app.Input().PointerUp(0, kPress);
            down = false;
        }
        app.Step();
    }
    if (down) app.Input().PointerUp(0, kPress);
    app.Step();
    return machine.StateIs(game::EGameState::InGame);
}

void BM_IslandFrame(benchmark::State& state) {
    const int bots = static_cast<int>(state.range(0));
    const fs::path dir = DataDirWithBots(bots);
    {
        game::SessionData::LoadFromLoading = false;
        // No scene: the configured start-up scene, as for a player.
        game::GameBootOptions options = game::HeadlessBootOptions(DRILL_CONTENT_DIR, dir, 24301, true);
        game::GameBoot boot(std::move(options));
        std::string error;
        if (!boot.Start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::HeadlessApplication app(boot.GetWorld(), kFrame);
        if (!WalkIntoPlay(boot, app)) {
            state.SkipWithError("island 0 did not get into play");
            return;
        }
        app.Step(20 * 60);
        // The bots the level controller brought in, as a check on the figure.
        game::LevelData* island = Level(boot) ? Level(boot)->CurrentLevelData() : nullptr;
        const size_t working =
            island && island->levelRoot ? island->levelRoot->GetComponentsInChildren<game::BotCharacter>().size() : 0;
        if (working != static_cast<size_t>(bots)) {
            state.SkipWithError(("expected " + std::to_string(bots) + " bots at work, found " +
                                 std::to_string(working)).c_str());
            return;
        }
        const long before = bench::Allocations();
        long frames = 0;
        for (auto _ : state) {
            app.Step();
            ++frames;
        }
        state.counters["allocs_per_frame"] =
            frames ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames) : 0.0;
    }
    game::SessionData::LoadFromLoading = false;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace

BENCHMARK(BM_IslandFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
