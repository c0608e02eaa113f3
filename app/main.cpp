// The game window: boots the game through the same path as the headless
// runner (GameBoot), with the OpenGL renderer, cameras and UI added to the world
// and the controller's rumble and the data folder bound for the game.
//
//   drillisles [--scene KEY] [--data-dir DIR] [--seed N]
//   drillisles --screenshot out.png --frames N     (fixed 60 fps frame time, then exit)
//   drillisles --bench-render [N]                  (frame-time figures of the renderer)
//   drillisles --help                              (every option)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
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

int BenchRender(Application& app, World& world, RenderSystem& rs, int frames, int warmUpFrames) {
    Image probe;
    // Warm up: shaders, buffers and the first shadow map; with --frames, play
    // that far first (the ship in, the car in play) and time the frames after.
    for (int i = 0; i < std::max(10, warmUpFrames); ++i) FixedFrame(app, world, rs);
    std::vector<double> ms;
    ms.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        FixedFrame(app, world, rs);
        rs.ReadPixels(probe); // waits until the GPU (llvmpipe) has really finished
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        app.Present();
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    const RenderStats& s = rs.Stats();
    std::printf("renderer: %s\n", rs.Backend().Description().c_str());
    std::printf("viewport: %dx%d, renderers %u, box faces drawn %u (hidden %u), meshes %u, transparent %u\n",
                rs.ViewportSize().x, rs.ViewportSize().y, s.renderers, s.facesDrawn, s.facesHidden, s.meshInstances,
                s.transparentInstances);
    std::printf("frame ms over %d frames (includes the pixel read-back): mean %.2f, median %.2f, p95 %.2f\n", frames,
                sum / double(ms.size()), ms[ms.size() / 2], ms[size_t(double(ms.size()) * 0.95)]);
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

    if (options->benchRenderFrames > 0) return BenchRender(app, world, *rs, options->benchRenderFrames, options->frames);

    if (!options->screenshot.empty()) {
        for (int i = 0; i < options->frames; ++i) FixedFrame(app, world, *rs);
        Image image;
        if (!rs->ReadPixels(image)) return Fail("no picture to save (the renderer drew nothing)");
        if (!WritePng(options->screenshot, image, &error)) return Fail(error);
        std::printf("%s: %dx%d after %d frames\n", options->screenshot.c_str(), image.width, image.height,
                    options->frames);
        return 0;
    }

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
