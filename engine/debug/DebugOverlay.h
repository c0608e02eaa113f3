#pragma once
// The debug panel on the desktop window (development builds): ImGui with its
// SDL2 and OpenGL 3 backends. F1 or the corner button toggles the panel;
// while ImGui has the mouse or keyboard the game does not get those events.
//
//   DebugOverlay overlay;
//   overlay.Init(app.NativeWindow(), app.NativeGlContext());
//   app.SetOverlayHooks({[&](const void* e) { return overlay.ProcessEvent(e); },
//                        [&] { overlay.Draw(panel); }});
namespace engine {

class DebugPanel;

class DebugOverlay {
public:
    DebugOverlay() = default;
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // `sdlWindow` is an SDL_Window*, `glContext` an SDL_GLContext. False in release builds.
    bool Init(void* sdlWindow, void* glContext);
    void Shutdown();
    // `sdlEvent` is an SDL_Event*. True when the overlay used it (F1, or ImGui wants the input).
    bool ProcessEvent(const void* sdlEvent);
    // Builds and draws the overlay for this frame on the current GL context.
    void Draw(DebugPanel& panel);
    bool IsInitialised() const { return _initialised; }

private:
    DebugPanel* _panel = nullptr; // the panel drawn last, for F1
    bool _initialised = false;
};

} // namespace engine
