// A frame of the test island, booted as the game boots it (null renderer),
// with none and with ten hired bots at work: the difference is what the bots
// cost a frame. Warmed for 20 simulated seconds first, so every bot is out of
// the office, mining or carrying, and the pools have reached their size.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/DevelopmentTypes.h"
#include "game/core/GameBoot.h"

namespace {

namespace fs = std::filesystem;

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

void BM_TestIslandFrame(benchmark::State& state) {
    const int bots = static_cast<int>(state.range(0));
    const fs::path dir = DataDirWithBots(bots);
    {
        game::GameBootOptions options;
        options.contentDir = DRILL_CONTENT_DIR;
        options.dataDir = dir;
        options.scene = "test-island";
        options.seed = 24301;
        options.headless = true;
        options.registerTypes = game::RegisterDevelopmentTypes;
        game::GameBoot boot(std::move(options));
        std::string error;
        if (!boot.Start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::World& world = boot.GetWorld();
        constexpr float kFrame = 1.0f / 60.0f;
        for (int i = 0; i < 20 * 60; ++i) world.Frame(kFrame);
        const long before = bench::Allocations();
        long frames = 0;
        for (auto _ : state) {
            world.Frame(kFrame);
            ++frames;
        }
        state.counters["allocs_per_frame"] =
            frames ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames) : 0.0;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace

BENCHMARK(BM_TestIslandFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
