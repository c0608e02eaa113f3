#pragma once
// The desktop shell: an SDL2 window with an OpenGL 3.3 core context, input
// turned into InputState, frame pacing by the world's target frame rate and
// vertical sync. SDL stays inside engine/platform.
//
//   Application app;
//   if (!app.Init(config, &error)) ...;
//   auto& rs = world.AddSystem(std::make_unique<RenderSystem>(app.CreateRenderBackend(&error)), ...);
//   app.Run(world, rs);   // until the window closes
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/IRumble.h"
#include "engine/platform/InputState.h"

namespace engine {

class IRenderBackend;
class RenderSystem;
class World;

struct ApplicationConfig {
    std::string title = "Drill Isles";
    IVec2 size{540, 960}; // window points; portrait like a phone
    bool resizable = true;
    bool hidden = false;  // screenshots and benchmarks need no visible window
    int msaaSamples = 4;
};

// Development overlays (the debug panel): see every SDL event first (return
// true to swallow it) and draw after the world, before the frame is presented.
struct ApplicationOverlayHooks {
    std::function<bool(const void* sdlEvent)> onEvent;
    std::function<void()> onDraw;
};

class Application : public IRumble {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool Init(const ApplicationConfig& config, std::string* error);
    // The OpenGL renderer on this window's context.
    std::unique_ptr<IRenderBackend> CreateRenderBackend(std::string* error);

    // Reads pending events into Input(); false once the player asked to quit.
    bool PumpEvents();
    InputState& Input() { return _input; }
    IVec2 DrawableSize() const;
    bool HasFocus() const { return _focused; }
    // Seconds since Init, from the high-resolution clock.
    double Seconds() const;

    // Shows the frame. A screenshot (RenderSystem::ReadPixels) of it must come
    // first: the window's back buffer holds it only until the swap.
    void Present();
    // Vertical sync and the frame cap follow the world's Time settings.
    void ApplyTiming(bool vsync, int targetFrameRate, double frameStartSeconds);

    // One frame: events, world frame with the real elapsed time, render, present.
    // Returns false when the player asked to quit.
    bool Frame(World& world, RenderSystem* renderer);
    // Frames until quit, or until `keepGoing` returns false after a frame.
    void Run(World& world, RenderSystem* renderer, const std::function<bool()>& keepGoing = {});

    void SetOverlayHooks(ApplicationOverlayHooks hooks) { _overlayHooks = std::move(hooks); }
    // SDL_Window* and SDL_GLContext, for overlays that bring their own SDL backend.
    void* NativeWindow() const;
    void* NativeGlContext() const;

    // Every open controller; false when none can rumble.
    bool Rumble(float lowFrequency, float highFrequency, uint32_t durationMs) override;
    void StopRumble() override;
    std::string RendererDescription() const { return _rendererDescription; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    InputState _input;
    bool _focused = true;
    double _lastFrame = -1;
    int _appliedSwapInterval = -2;
    int _msaaSamples = 4;
    std::string _rendererDescription;
    ApplicationOverlayHooks _overlayHooks;
};

} // namespace engine
