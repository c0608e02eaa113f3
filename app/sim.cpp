// The headless runner: boots the game exactly like the window does, with the
// null renderer and a fixed frame time, runs a number of simulated seconds as
// fast as it can and prints one summary line. Logs go to stderr.
//
//   drillisles-sim [--data-dir DIR] [--seconds S] [--fps N] [--seed N] [--scene KEY] [--content-dir DIR]
//                  [--report-every S] [--board-only]
//   drillisles-sim --autopilot [--until island:N|minutes:M|milestone:TEXT] [--summary FILE] [--data-dir DIR]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/HeadlessBoot.h"
#include "app/IslandCycleScript.h"
#include "app/autopilot/AutopilotRun.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/platform/DataFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/signals/Connection.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/UiSystem.h"
#include "game/DevelopmentTypes.h"
#include "game/core/GameBoot.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/services/ObjectPool.h"
#include "game/world/CurrentLevel.h"
#include "game/world/PlatformsController.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"

namespace {

// Longest run the runner accepts: beyond this the frame count stops being a
// sensible whole number (1e300 seconds once came out as a negative count).
constexpr double kMaxSeconds = 1e6;

// Set by SIGINT/SIGTERM: the run stops after the current frame and the game
// writes every pending save change on the way out.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

constexpr const char* kUsage =
    "usage: drillisles-sim [--data-dir DIR] [--seconds S] [--fps N] [--seed N] [--scene KEY] [--content-dir DIR]\n"
    "  --data-dir DIR     folder for saves (default: the user's data folder)\n"
    "  --seconds S        simulated seconds to run (default 5)\n"
    "  --fps N            frames per simulated second, 1 to 1000 (default 60)\n"
    "  --seed N           random seed, a whole number (default 24301)\n"
    "  --scene KEY        content key of the scene to start in (default: as configured, and a\n"
    "                     scripted player boards, digs, sells and sails to island 1)\n"
    "  --content-dir DIR  content folder (default: the source tree's content/)\n"
    "  --report-every S   every S simulated seconds print resident memory, pooled objects and\n"
    "                     the error and warning lines logged since the last report\n"
    "  --board-only       the scripted player only walks the figure into the car, then the\n"
    "                     island is left to itself (hired bots at work; long runs and soaks)\n"
    "  --autopilot        play the whole game as a player would, from the save in --data-dir (a fresh\n"
    "                     one when empty) until island 3; prints a line per milestone\n"
    "  --until WHAT       with --autopilot: island:N, minutes:M or milestone:TEXT\n"
    "  --summary FILE     with --autopilot: write the run's JSON summary there\n";

struct SimOptions {
    std::string dataDir;
    std::string contentDir = DRILL_CONTENT_DIR;
    std::string scene;
    double seconds = 5;
    int fps = 60;
    uint64_t seed = 0x5eed;
    double reportEvery = 0; // 0: no periodic report
    bool boardOnly = false;
    bool useAutopilot = false;
    autopilot::AutopilotRunOptions pilot;
};

std::optional<double> ParseSeconds(const std::string& s) {
    try {
        size_t used = 0;
        const double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v) || v < 0 || v > kMaxSeconds) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<uint64_t> ParseWhole(const std::string& s) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    try {
        return std::stoull(s);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Nullopt with `error` set when the arguments are not usable.
std::optional<SimOptions> Parse(int argc, char** argv, std::string& error, bool& help) {
    SimOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            return o;
        }
        if (arg == "--autopilot") {
            o.useAutopilot = true;
            continue;
        }
        if (arg == "--board-only") {
            o.boardOnly = true;
            continue;
        }
        const bool known = arg == "--data-dir" || arg == "--seconds" || arg == "--fps" || arg == "--seed" ||
                           arg == "--scene" || arg == "--content-dir" || arg == "--until" ||
                           arg == "--summary" || arg == "--report-every";
        if (!known) {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = arg + ": expected a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (arg == "--data-dir") {
            // An empty value would silently mean the player's own save folder.
            if (value.empty()) {
                error = "--data-dir: expected a folder, got an empty value";
                return std::nullopt;
            }
            o.dataDir = value;
        } else if (arg == "--content-dir") {
            if (value.empty()) {
                error = "--content-dir: expected a folder, got an empty value";
                return std::nullopt;
            }
            o.contentDir = value;
        } else if (arg == "--until") {
            if (!autopilot::ParseUntil(value, o.pilot.pilot, &error)) return std::nullopt;
        } else if (arg == "--summary") {
            if (value.empty()) {
                error = "--summary: expected a file, got an empty value";
                return std::nullopt;
            }
            o.pilot.summaryFile = value;
        } else if (arg == "--scene") {
            o.scene = value;
        } else if (arg == "--seconds") {
            auto v = ParseSeconds(value);
            if (!v) {
                error = "--seconds: expected a number from 0 to 1000000, got '" + value + "'";
                return std::nullopt;
            }
            o.seconds = *v;
        } else if (arg == "--report-every") {
            auto v = ParseSeconds(value);
            if (!v || *v <= 0) {
                error = "--report-every: expected a number of seconds above 0, got '" + value + "'";
                return std::nullopt;
            }
            o.reportEvery = *v;
        } else if (arg == "--fps") {
            auto v = ParseWhole(value);
            if (!v || *v < 1 || *v > 1000) {
                error = "--fps: expected a whole number from 1 to 1000, got '" + value + "'";
                return std::nullopt;
            }
            o.fps = int(*v);
        } else if (arg == "--seed") {
            auto v = ParseWhole(value);
            if (!v) {
                error = "--seed: expected a whole number, got '" + value + "'";
                return std::nullopt;
            }
            o.seed = *v;
        }
    }
    if (o.useAutopilot && !o.scene.empty()) {
        error = "--autopilot plays the game as it starts; it does not take --scene";
        return std::nullopt;
    }
    if (o.boardOnly && (o.useAutopilot || !o.scene.empty())) {
        error = "--board-only goes with the scripted start: not with --scene or --autopilot";
        return std::nullopt;
    }
    if (!o.useAutopilot && (!o.pilot.summaryFile.empty() || o.pilot.pilot.untilIsland != 3 ||
                         o.pilot.pilot.untilMinutes > 0 || !o.pilot.pilot.untilMilestone.empty())) {
        error = "--until and --summary go with --autopilot";
        return std::nullopt;
    }
    return o;
}

// Resident memory of this process in MB, from /proc; -1 where there is none.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// "report at 3600 s (1.00 h): rss 17.5 MB, pool 40 free 12 used, errors 0, warnings 0; bodies
// 90 (12 awake), trigger contacts 40, items lying 30 (24 coins, 6 resources)": one line of a long run, with
// the error lines logged since the last report after it.
void Report(double simulatedSeconds, game::GameBoot& game, engine::LogCapture& log) {
    size_t freeCount = 0, usedCount = 0;
    if (auto* pool = game.GetContainer().TryResolve<game::ObjectPool>()) {
        freeCount = pool->TotalFreeCount();
        usedCount = pool->TotalUsedCount();
    }
    size_t bodies = 0, awake = 0, pairs = 0;
    if (auto* physics = game.GetWorld().FindSystem<engine::PhysicsWorld>()) {
        bodies = physics->BodyCount();
        awake = physics->AwakeBodyCount();
        pairs = physics->TriggerContactCount();
    }
    size_t lying = 0, coins = 0, resources = 0;
    if (const game::PlatformsController* island =
            game::CurrentLevelPlatforms(game.GetContainer().TryResolve<game::GameDataModel>())) {
        lying = island->Lying().Count();
        coins = island->Lying().CurrencyCount(game::ECurrencyType::Coin);
        resources = island->Lying().ResourceCount();
    }
    const int errors = log.Count(engine::ELogLevel::Error);
    std::printf("report at %.0f s (%.2f h): rss %.1f MB, pool %zu free %zu used, errors %d, warnings %d; "
                "bodies %zu (%zu awake), trigger contacts %zu, items lying %zu (%zu coins, %zu resources)\n",
                simulatedSeconds, simulatedSeconds / 3600.0, ResidentMegabytes(), freeCount, usedCount, errors,
                log.Count(engine::ELogLevel::Warning), bodies, awake, pairs, lying, coins, resources);
    for (const auto& e : log.Entries())
        if (e.level == engine::ELogLevel::Error) std::printf("  error: %s\n", e.message.c_str());
    std::fflush(stdout);
    log.Clear();
}

// Items the player sold at a factory: one exchange signal per item.
struct SaleCounter {
    long items = 0;
    void ProcessExchanged(const game::ResourceItemExchangedSignal&) { ++items; }
};

// "coins 120, island 0 layer 3, items sold 14": what the run achieved.
std::string Outcome(game::GameBoot& game, const SaleCounter& sales) {
    engine::Container& c = game.GetContainer();
    std::string out;
    if (auto* user = c.TryResolve<game::IUserSaveModel>())
        out += "coins " + std::to_string(user->GetCurrencyAmount(game::ECurrencyType::Coin));
    if (auto* progression = c.TryResolve<game::IProgressionSaveModel>()) {
        const int32_t idx = progression->CurrentLevelIdx();
        const auto& levels = progression->LevelsProgressionData();
        const int32_t layer = idx >= 0 && size_t(idx) < levels.size() ? levels[size_t(idx)].LayerIdx() : 0;
        out += (out.empty() ? "" : ", ") + std::string("island ") + std::to_string(idx) + " layer " +
               std::to_string(layer);
    }
    out += (out.empty() ? "" : ", ") + std::string("items sold ") + std::to_string(sales.items);
    return out;
}

int Run(const SimOptions& o) {
    std::string error;
    const std::string dataDir = engine::DataFolder::Resolve(o.dataDir);
    if (!engine::DataFolder::Ensure(dataDir, &error)) {
        std::fprintf(stderr, "drillisles-sim: %s\n", error.c_str());
        return 1;
    }

    // The scripted player's finger reaches the joystick through the UI.
    const bool scripted = o.scene.empty();
    game::GameBootOptions boot = game::HeadlessBootOptions(o.contentDir, dataDir, o.seed, scripted);
    boot.scene = o.scene;
    game::GameBoot game(std::move(boot));
    int bootErrors = 0;
    {
        // Content that loads with errors would otherwise run and exit 0 as if
        // nothing were wrong; the lines themselves go to stderr as they come.
        engine::LogCapture bootLog;
        if (!game.Start(&error)) {
            std::fprintf(stderr, "drillisles-sim: %s\n", error.c_str());
            return 1;
        }
        bootErrors = bootLog.Count(engine::ELogLevel::Error);
    }

    const float frameTime = 1.0f / float(o.fps);
    const long frames = std::lround(o.seconds * o.fps);
    engine::World& world = game.GetWorld();
    SaleCounter sales;
    engine::ScopedConnection salesConnection;
    if (auto* bus = game.GetContainer().TryResolve<engine::SignalBus>();
        bus && bus->IsDeclared<game::ResourceItemExchangedSignal>())
        salesConnection = bus->Subscribe<game::ResourceItemExchangedSignal>(&sales, &SaleCounter::ProcessExchanged);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    // The game as it starts for a player: a scripted player plays the island
    // cycle (board, dig, sell, sail to island 1) while the seconds last.
    std::unique_ptr<engine::HeadlessApplication> app;
    std::unique_ptr<game::IslandCycleScript> script;
    if (o.useAutopilot) {
        // The whole game, played through the joystick and the windows' buttons.
        engine::HeadlessApplication pilotApp(world, frameTime);
        int code = autopilot::RunAutopilot(game, pilotApp, o.pilot, [] { return g_stopSignal != 0; });
        if (!game.FlushPendingWrites()) {
            std::fprintf(stderr, "drillisles-sim: some save changes could not be written (see the log)\n");
            code = code ? code : 1;
        }
        return code ? code : (bootErrors > 0 ? 3 : 0);
    }
    if (scripted) {
        app = std::make_unique<engine::HeadlessApplication>(world, frameTime);
        script = std::make_unique<game::IslandCycleScript>(game, *app);
    }
    size_t reported = 0;
    const long reportFrames = o.reportEvery > 0 ? std::max(1L, std::lround(o.reportEvery * o.fps)) : 0;
    std::optional<engine::LogCapture> reportLog;
    if (reportFrames) reportLog.emplace();
    while (done < frames && !g_stopSignal) {
        const bool boarded = o.boardOnly && script && script->Phase() > game::IslandCycleScript::EPhase::WalkToCar;
        if (script && !script->Finished() && !boarded) {
            script->Step();
            for (; reported < script->Milestones().size(); ++reported)
                std::printf("%s\n", script->Milestones()[reported].c_str());
        } else if (app) {
            app->Step();
        } else {
            world.Frame(frameTime);
        }
        ++done;
        if (reportFrames && done % reportFrames == 0) Report(double(done) / o.fps, game, *reportLog);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("simulated %.3f s in %.3f s wall, %ld frames%s; %s\n", double(done) / o.fps, wall, done,
                g_stopSignal ? (g_stopSignal == SIGINT ? " (stopped by SIGINT)" : " (stopped by SIGTERM)") : "",
                Outcome(game, sales).c_str());
    std::fflush(stdout);
    // The game's destructor writes what is pending; say whether that worked.
    if (!game.FlushPendingWrites()) {
        std::fprintf(stderr, "drillisles-sim: some save changes could not be written (see the log)\n");
        return 1;
    }
    if (bootErrors > 0) {
        std::fprintf(stderr, "drillisles-sim: started with %d error(s) in its content or saves (see the log)\n",
                     bootErrors);
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    bool help = false;
    const auto options = Parse(argc, argv, error, help);
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "drillisles-sim: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        // A container or content error that escaped a frame: say what, not crash silently.
        std::fprintf(stderr, "drillisles-sim: error: %s\n", e.what());
        return 1;
    }
}
