// A steady frame of the game as the headless runner plays it: island 0 booted
// from the development save with ten hired bots (scripts/dev-saves/ten-bots),
// the scripted player walks the figure into the car and lets go, the island
// is warmed for 20 simulated seconds (every bot out of the office; longer
// with DRILL_BENCH_WARM_SECONDS, below), then a fixed run of frames is measured: time per frame and
// heap allocations per frame. The same frames every run (fixed seed, fixed
// frame time, fixed iteration count), no network, no sleeping; the copied
// save folder is removed afterwards.
//
// The drawn variant builds every frame's picture (for a backend that draws
// nothing), as the window does: the game's own CPU per drawn frame.
//
// Instruction counts of the measured frames alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredFrames*'
//            build/bench/bench/bench_framebench
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/HeadlessBoot.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/IslandCycleScript.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/scene/World.h"
#include "game/core/GameBoot.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// DRILL_BENCH_WARM_SECONDS warms longer (the island deepens and the items
// lying about pile up as it plays on); 20 simulated seconds otherwise. The
// item pools go on growing with the deepening island for about the first ten
// minutes of play: from 900 s on no copy is made in the measured frames.
int WarmFrames() {
    const char* text = std::getenv("DRILL_BENCH_WARM_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return (seconds > 0 ? seconds : 20) * 60;
}
constexpr int kMeasuredFrames = 30 * 60;

// A private copy of the development save, removed when the run ends;
// `error` says why there is none.
struct SaveCopy {
    fs::path dir;
    std::string error;
    SaveCopy() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir = fs::temp_directory_path() / ("drill-frame-bench-" + std::to_string(stamp));
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!ec) fs::copy(DRILL_TEN_BOTS_SAVE, dir, fs::copy_options::recursive, ec);
        if (ec) error = std::string("copying the save ") + DRILL_TEN_BOTS_SAVE + " to " + dir.string() + ": " + ec.message();
    }
    ~SaveCopy() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

struct Measured {
    long frames = 0;
    long recollected = 0;       // drawn: renderers built again, over all frames
    long solidBoxesChanged = 0; // drawn: frames that worked the hidden faces out again
    long facesSorted = 0;       // drawn: frames whose faces were sorted from scratch
    long faces = 0;             // drawn: box faces drawn, over all frames
    long allocatingFrames = 0; // frames with at least one heap allocation
    long mostInOneFrame = 0;
};

// Kept out of line so callgrind can count these frames alone (see the top).
[[gnu::noinline]] Measured MeasuredFrames(benchmark::State& state, engine::HeadlessApplication& app,
                                          const engine::RenderSystem* drawn) {
    Measured m;
    for (auto _ : state) {
        const long before = bench::Allocations();
        app.Step();
        const long made = bench::Allocations() - before;
        if (drawn) {
            m.recollected += drawn->Stats().recollected;
            m.solidBoxesChanged += drawn->Stats().solidBoxesChanged ? 1 : 0;
            m.facesSorted += drawn->Stats().facesSorted ? 1 : 0;
            m.faces += drawn->Stats().facesDrawn;
        }
        ++m.frames;
        if (made > 0) ++m.allocatingFrames;
        if (made > m.mostInOneFrame) m.mostInOneFrame = made;
    }
    return m;
}

// `drawn`: the renderer builds every frame's picture for a backend that draws
// nothing, so the measured frame is the game's own CPU per drawn frame in the
// window (world, render collection, HUD) without the driver's.
void RunIslandZeroTenBots(benchmark::State& state, bool drawn) {
    SaveCopy save;
    if (!save.error.empty()) {
        state.SkipWithError(save.error.c_str());
        return;
    }
    game::GameBootOptions options = game::HeadlessBootOptions(DRILL_CONTENT_DIR, save.dir, 24301, true);
    game::GameBoot boot(std::move(options));
    std::string error;
    if (!boot.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::RenderSystem* rs = drawn ? boot.GetWorld().FindSystem<engine::RenderSystem>() : nullptr;
    if (rs) rs->SetDrawing(true);
    engine::HeadlessApplication app(boot.GetWorld(), kFrame);
    game::IslandCycleScript script(boot, app);
    // The figure walks to the car; a minute is plenty.
    for (int i = 0; i < 60 * 60 && !script.Finished() &&
                    script.Phase() <= game::IslandCycleScript::EPhase::WalkToCar;
         ++i)
        script.Step();
    if (script.Phase() <= game::IslandCycleScript::EPhase::WalkToCar || script.Phase() ==
                                                                          game::IslandCycleScript::EPhase::Failed) {
        state.SkipWithError("the figure did not get into the car");
        return;
    }
    app.Step(WarmFrames());
    const long before = bench::Allocations();
    const Measured m = MeasuredFrames(state, app, rs);
    const long allocations = bench::Allocations() - before;
    // Digging is full of one-off events (a layer built, an item picked up,
    // a save written): the mean, and how many frames allocate at all.
    state.counters["allocs_per_frame"] = m.frames ? double(allocations) / double(m.frames) : 0.0;
    state.counters["allocs"] = double(allocations);
    state.counters["allocating_frames"] = double(m.allocatingFrames);
    state.counters["most_in_a_frame"] = double(m.mostInOneFrame);
    if (rs && m.frames) {
        // How much of the collection was kept: renderers built again per frame,
        // the share of frames that worked out the hidden faces or sorted the faces anew.
        state.counters["recollected_per_frame"] = double(m.recollected) / double(m.frames);
        state.counters["solid_boxes_changed"] = double(m.solidBoxesChanged) / double(m.frames);
        state.counters["faces_sorted"] = double(m.facesSorted) / double(m.frames);
        state.counters["faces_per_frame"] = double(m.faces) / double(m.frames);
    }
}

void BM_IslandZeroTenBotsFrame(benchmark::State& state) { RunIslandZeroTenBots(state, false); }
void BM_IslandZeroTenBotsDrawnFrame(benchmark::State& state) { RunIslandZeroTenBots(state, true); }

} // namespace

BENCHMARK(BM_IslandZeroTenBotsDrawnFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandZeroTenBotsFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
