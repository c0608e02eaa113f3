// The game window: boots the game through the same path as the headless
// runner (GameBoot), with the OpenGL renderer, cameras and UI added to the world
// and the controller's rumble and the data folder bound for the game.
//
//   drillisles [--scene KEY] [--data-dir DIR] [--seed N]
//   drillisles --screenshot out.png --frames N     (fixed 60 fps frame time, then exit)
//   drillisles --bench-render [N]                  (frame-time, CPU and memory figures of the window)
//   drillisles --bare --bench-render [N]           (the same for a window with nothing in it)
//   drillisles --help                              (every option)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/DebugPanel.h"
#include "engine/di/Container.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/InputRouter.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/SdlAudioOutput.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/DevelopmentTypes.h"
#include "game/core/GameBoot.h"
#include "game/services/VibrationManager.h"

using namespace engine;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "drillisles: %s\n", message.c_str());
    return 1;
}

// A fixed-step frame: screenshots and benchmarks must not depend on the clock.
void FixedFrame(Application& app, World& world, RenderSystem& rs) {
    app.PumpEvents();
    rs.SetViewportSize(app.DrawableSize());
    DeliverInput(app.Input(), world);
    world.Frame(1.0f / 60.0f);
    rs.FinishFrame();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Resident and peak resident memory of this process in MB, from /proc.
void ResidentMb(double& now, double& peak) {
    now = peak = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            long kb = 0;
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) now = double(kb) / 1024.0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) peak = double(kb) / 1024.0;
        }
        std::fclose(f);
    }
}

// The benchmark's view of the backend: the calling thread's CPU time spent in
// the driver, so the game's own share of a frame can be told from the driver's.
class TimedBackend final : public IRenderBackend {
public:
    explicit TimedBackend(std::unique_ptr<IRenderBackend> inner) : _inner(std::move(inner)) {}
    void Draw(const RenderFrame& frame, const MeshLibrary& meshes) override {
        const double t0 = ThreadCpuMs();
        _inner->Draw(frame, meshes);
        _ms += ThreadCpuMs() - t0;
    }
    void Finish(const DrawList& overlay) override {
        const double t0 = ThreadCpuMs();
        _inner->Finish(overlay);
        _ms += ThreadCpuMs() - t0;
    }
    bool ReadPixels(Image& out) override { return _inner->ReadPixels(out); }
    TextureId CreateTexture(int width, int height, ETextureFormat format, const uint8_t* pixels) override {
        const double t0 = ThreadCpuMs();
        const TextureId id = _inner->CreateTexture(width, height, format, pixels);
        _ms += ThreadCpuMs() - t0;
        return id;
    }
    void UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels) override {
        const double t0 = ThreadCpuMs();
        _inner->UpdateTexture(id, width, height, pixels);
        _ms += ThreadCpuMs() - t0;
    }
    void DestroyTexture(TextureId id) override { _inner->DestroyTexture(id); }
    std::string Description() const override { return _inner->Description(); }
    void Prepare(const RenderPrograms& programs) override { _inner->Prepare(programs); }
    void WaitIdle() override { _inner->WaitIdle(); }
    bool IsNull() const override { return _inner->IsNull(); }
    // CPU milliseconds in the driver since the last call.
    double TakeDriverMs() { return std::exchange(_ms, 0.0); }

private:
    std::unique_ptr<IRenderBackend> _inner;
    double _ms = 0;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A timed frame is what a player's frame is: the world's frame, the picture
// finished by the rasteriser (waited for, so its threads' work counts) and shown.
int BenchRender(Application& app, World& world, RenderSystem& rs, TimedBackend& timed, int frames, int warmUpFrames) {
    // Warm up: shaders, buffers and the first shadow map; with --frames, play
    // that far first (the ship in, the car in play) and time the frames after.
    for (int i = 0; i < std::max(10, warmUpFrames); ++i) {
        FixedFrame(app, world, rs);
        app.Present();
    }
    std::vector<double> wall, game, mainCpu;
    wall.reserve(size_t(frames));
    game.reserve(size_t(frames));
    mainCpu.reserve(size_t(frames));
    const double process0 = ProcessCpuMs();
    int stillRedraws = 0;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = ThreadCpuMs();
        timed.TakeDriverMs();
        FixedFrame(app, world, rs);
        const double frameCpu = ThreadCpuMs() - cpu0;
        if (rs.Stats().stillCastersChanged) ++stillRedraws;
        game.push_back(frameCpu - timed.TakeDriverMs());
        rs.Backend().WaitIdle();
        app.Present();
        mainCpu.push_back(ThreadCpuMs() - cpu0);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double processPerFrame = (ProcessCpuMs() - process0) / double(frames);
    double sum = 0;
    for (double v : wall) sum += v;
    std::vector<double> sorted = wall;
    std::sort(sorted.begin(), sorted.end());
    double rss = 0, peak = 0;
    ResidentMb(rss, peak);
    const RenderStats& s = rs.Stats();
    std::printf("renderer: %s\n", rs.Backend().Description().c_str());
    std::printf("viewport: %dx%d, renderers %u, box faces drawn %u (hidden %u), meshes %u, transparent %u\n",
                rs.ViewportSize().x, rs.ViewportSize().y, s.renderers, s.facesDrawn, s.facesHidden, s.meshInstances,
                s.transparentInstances);
    const RenderLighting& light = rs.LastFrame().lighting;
    std::printf("shadow map: %d x %d texels drawn of %d x %d; casters %u still, %u moving; still casters redrawn in "
                "%d of %d frames\n",
                light.shadowRegion.x, light.shadowRegion.y, light.shadowMapSize, light.shadowMapSize, s.stillCasters,
                s.movingCasters, stillRedraws, frames);
    std::printf("frame ms over %d frames: mean %.2f, median %.2f, p95 %.2f\n", frames, sum / double(sorted.size()),
                sorted[sorted.size() / 2], sorted[size_t(double(sorted.size()) * 0.95)]);
    std::printf("cpu ms per frame: game %.3f (median, the driver's calls excluded), main thread %.2f (median), "
                "all threads %.2f (mean)\n",
                Median(game), Median(mainCpu), processPerFrame);
    std::printf("resident MB: %.1f now, %.1f peak\n", rss, peak);
    return 0;
}

int Screenshot(World& world, RenderSystem& rs, Application& app, const std::string& file, int frames) {
    for (int i = 0; i < frames; ++i) FixedFrame(app, world, rs);
    Image image;
    std::string error;
    if (!rs.ReadPixels(image)) return Fail("no picture to save (the renderer drew nothing)");
    if (!WritePng(file, image, &error)) return Fail(error);
    std::printf("%s: %dx%d after %d frames\n", file.c_str(), image.width, image.height, frames);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = LaunchOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "drillisles: %s\n%s", error.c_str(), LaunchOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(LaunchOptions::Usage(), stdout);
        return 0;
    }

    const std::string dataDir = DataFolder::Resolve(options->dataDir);
    // A folder that cannot be made (read-only home, full disk) does not stop
    // the game: the saves keep the progress in memory, try again at every
    // write and the HUD tells the player.
    if (!DataFolder::Ensure(dataDir, &error))
        engine::Log::Warning(error + "; playing on, progress is kept in memory until it can be saved");

    ApplicationConfig config;
    config.title = ProductName();
    config.hidden = options->hidden || !options->screenshot.empty() || options->benchRenderFrames > 0;
    Application app;
    if (!app.Init(config, &error)) return Fail(error);
    auto backend = app.CreateRenderBackend(&error);
    if (!backend) return Fail("the renderer could not start: " + error);
    TimedBackend* timed = nullptr;
    if (options->benchRenderFrames > 0) {
        auto wrapped = std::make_unique<TimedBackend>(std::move(backend));
        timed = wrapped.get();
        backend = std::move(wrapped);
    }

    if (options->bare) {
        // Only the renderer and its empty view (the sky): what any window costs on this driver.
        World world(options->seed);
        world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        RenderSystem& bare = world.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
        bare.SetViewportSize(app.DrawableSize());
        if (timed) return BenchRender(app, world, bare, *timed, options->benchRenderFrames, options->frames);
        if (!options->screenshot.empty()) return Screenshot(world, bare, app, options->screenshot, options->frames);
        int framesLeft = options->frames;
        app.Run(world, &bare, [&] { return framesLeft < 0 || --framesLeft > 0; });
        return 0;
    }

    RenderSystem* rs = nullptr;
    game::GameBootOptions boot;
    boot.contentDir = DRILL_CONTENT_DIR;
    boot.dataDir = dataDir;
    boot.scene = options->scene;
    boot.seed = options->seed;
    boot.headless = false;
    boot.registerTypes = game::RegisterDevelopmentTypes;
    boot.beforeInstall = [&](World& world, Container& container) {
        world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        rs = &world.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
        rs->SetViewportSize(app.DrawableSize());
        UiSystem::Install(world).SetScreen(Vec2(app.DrawableSize()));
        // Sound only when someone plays: screenshots and benchmarks stay silent
        // and never open a device.
        if (!config.hidden) {
            auto& audio = world.AddSystem(std::make_unique<AudioSystem>(std::make_unique<SdlAudioOutput>()),
                                          AudioSystem::kOrder);
            audio.SetMuted(options->mute);
        }
        // The game's haptics go to the window's game controllers.
        container.Bind<IRumble>().FromInstance(static_cast<IRumble*>(&app));
    };
    game::GameBoot game(std::move(boot));
    if (!game.Start(&error)) return Fail(error);
    World& world = game.GetWorld();

    if (timed) return BenchRender(app, world, *rs, *timed, options->benchRenderFrames, options->frames);
    if (!options->screenshot.empty()) return Screenshot(world, *rs, app, options->screenshot, options->frames);

    // Development builds: the debug options panel over the game (F1 or the corner button).
    DebugOverlay overlay;
    if (DebugPanel* panel = game.GetContainer().TryResolve<DebugPanel>();
        panel && overlay.Init(app.NativeWindow(), app.NativeGlContext()))
        app.SetOverlayHooks({[&overlay](const void* e) { return overlay.ProcessEvent(e); },
                             [&overlay, panel] { overlay.Draw(*panel); }});
    int framesLeft = options->frames;
    app.Run(world, rs, [&] {
        if (app.Input().WasPressed(EKey::M))
            if (AudioSystem* audio = AudioSystem::Find(world)) audio->SetMuted(!audio->IsMuted());
        return framesLeft < 0 || --framesLeft > 0;
    });
    return 0;
}
