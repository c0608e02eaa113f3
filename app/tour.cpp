// Pictures of the game as it is played: boots the game as a player starts it,
// with the OpenGL renderer on a hidden window, lets the scripted player board,
// dig, sell and sail to the next island (or, with --autopilot, the autopilot
// play the whole story up to an island), and saves what the screen shows at
// every milestone (and every few seconds if asked) as numbered PNG files.
//
//   SDL_VIDEODRIVER=offscreen drillisles-tour --out shots/ [--every 2] [--data-dir DIR] [--seed N]
//   SDL_VIDEODRIVER=offscreen drillisles-tour --out shots/ --autopilot [--until-island N]
//
// The data folder defaults to a fresh one inside the output folder, so the
// tour starts from a new save unless another folder is given.
#include <fmt/format.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/IslandCycleScript.h"
#include "app/autopilot/Autopilot.h"
#include "engine/camera/CameraBrain.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/DevelopmentTypes.h"
#include "game/core/GameBoot.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kLimitSeconds = 240; // simulated seconds for the whole cycle
constexpr IVec2 kScreen{540, 960};

int Fail(const std::string& message) {
    std::fprintf(stderr, "drillisles-tour: %s\n", message.c_str());
    return 1;
}

int Usage() {
    std::fprintf(stderr, "usage: drillisles-tour --out DIR [--every SECONDS] [--data-dir DIR] [--seed N]\n"
                         "                       [--autopilot [--until-island N]]\n");
    return 2;
}

std::string Slug(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) s += char(std::tolower(static_cast<unsigned char>(c)));
        else if (!s.empty() && s.back() != '-') s += '-';
        if (s.size() >= 48) break;
    }
    while (!s.empty() && s.back() == '-') s.pop_back();
    return s;
}

} // namespace

int main(int argc, char** argv) {
    std::string out, dataDir;
    double every = 0;
    uint32_t seed = 24301;
    bool useAutopilot = false;
    int untilIsland = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--out" && value(out)) continue;
        if (a == "--data-dir" && value(dataDir)) continue;
        if (a == "--every" && value(v)) {
            char* end = nullptr;
            every = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end || every < 0) return Fail("--every wants a number of seconds, not '" + v + "'");
            continue;
        }
        if (a == "--autopilot") {
            useAutopilot = true;
            continue;
        }
        if (a == "--until-island" && value(v)) {
            char* end = nullptr;
            untilIsland = int(std::strtol(v.c_str(), &end, 10));
            if (end == v.c_str() || *end || untilIsland < 1 || untilIsland > 3)
                return Fail("--until-island wants 1, 2 or 3, not '" + v + "'");
            continue;
        }
        if (a == "--seed" && value(v)) {
            char* end = nullptr;
            seed = uint32_t(std::strtoul(v.c_str(), &end, 10));
            if (end == v.c_str() || *end) return Fail("--seed wants a whole number, not '" + v + "'");
            continue;
        }
        return Usage();
    }
    if (out.empty()) return Usage();
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return Fail("cannot make the output folder '" + out + "': " + ec.message());
    if (dataDir.empty()) {
        dataDir = (fs::path(out) / "save").string();
        fs::remove_all(dataDir, ec);
    }
    std::string error;
    if (!DataFolder::Ensure(dataDir, &error)) return Fail(error);

    ApplicationConfig config;
    config.title = "Drill Isles tour";
    config.hidden = true;
    config.size = kScreen;
    Application window;
    if (!window.Init(config, &error)) return Fail(error);
    auto backend = window.CreateRenderBackend(&error);
    if (!backend) return Fail("the renderer could not start: " + error);

    RenderSystem* rs = nullptr;
    game::GameBootOptions boot;
    boot.contentDir = DRILL_CONTENT_DIR;
    boot.dataDir = dataDir;
    boot.seed = seed;
    boot.headless = false;
    boot.registerTypes = game::RegisterDevelopmentTypes;
    boot.beforeInstall = [&](World& world, Container&) {
        world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        rs = &world.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
        UiSystem::Install(world).SetScreen(Vec2(kScreen));
    };
    game::GameBoot game(std::move(boot));
    if (!game.Start(&error)) return Fail(error);
    World& world = game.GetWorld();

    HeadlessApplication app(world, 1.0f / 60.0f, kScreen);
    int shot = 0;
    auto save = [&](const std::string& what) {
        Image image;
        if (!rs->IsDrawing()) {
            // The autopilot's long runs draw only the frames that are kept:
            // a few whole frames first, so nothing stale is left in the picture.
            rs->SetDrawing(true);
            app.Step(3);
            rs->SetDrawing(false);
        }
        if (!rs->ReadPixels(image)) return;
        const std::string file = (fs::path(out) / fmt::format("{:02d}-{}.png", shot++, Slug(what))).string();
        if (!WritePng(file, image, &error)) std::fprintf(stderr, "drillisles-tour: %s\n", error.c_str());
        else std::printf("%7.2f s  %s\n", world.GetTime().UnscaledTime(), file.c_str());
    };
    size_t milestones = 0;
    double nextTimed = every;
    if (useAutopilot) {
        autopilot::AutopilotOptions options;
        options.untilIsland = untilIsland;
        autopilot::Autopilot pilot(game, app, options);
        rs->SetDrawing(false);
        while (!pilot.Finished()) {
            pilot.Step();
            while (milestones < pilot.Milestones().size()) {
                const autopilot::Milestone& m = pilot.Milestones()[milestones++];
                save(fmt::format("{:.1f}-min-{}", m.minutes, m.name));
            }
            if (every > 0 && world.GetTime().UnscaledTime() >= nextTimed) {
                save(fmt::format("at-{:.0f}s", nextTimed));
                nextTimed += every;
            }
        }
        for (int i = 0; i < 120; ++i) app.Step();
        save("playing-on");
        if (!pilot.Succeeded()) return Fail(pilot.Failure());
        return 0;
    }
    game::IslandCycleScript script(game, app);
    while (!script.Finished() && world.GetTime().UnscaledTime() < kLimitSeconds) {
        script.Step();
        while (milestones < script.Milestones().size()) save(script.Milestones()[milestones++]);
        if (every > 0 && world.GetTime().UnscaledTime() >= nextTimed) {
            save(fmt::format("at-{:.0f}s", nextTimed));
            nextTimed += every;
        }
    }
    // A last look once play has gone on a little on the new island.
    for (int i = 0; i < 120 && script.Succeeded(); ++i) app.Step();
    save("playing-on");
    if (!script.Succeeded())
        return Fail(script.Milestones().empty() ? "the scripted player did nothing" : script.Milestones().back());
    return 0;
}
