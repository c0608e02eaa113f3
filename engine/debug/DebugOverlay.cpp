/*
 * Runs ImGui over the game window in development builds and compiles to stubs otherwise. Init
 * creates the context and both backends, ProcessEvent feeds events in and tells the caller which
 * ones the overlay used, and Draw produces one whole ImGui frame. Until Init succeeds,
 * _initialised makes the other calls do nothing.
 */
#include "engine/debug/DebugOverlay.h"

#include "engine/debug/DebugPanel.h"

#ifdef DRILL_DEVELOPMENT_BUILD
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/debug/DebugPanelUi.h"
#endif

namespace engine {

DebugOverlay::~DebugOverlay() { Shutdown(); }

#ifdef DRILL_DEVELOPMENT_BUILD

bool DebugOverlay::Init(void* sdlWindow, void* glContext) {
    // A repeated call reports the running overlay as success; a null window gives false.
    if (_initialised || !sdlWindow) return _initialised;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(1.5f);
    // Thumb-sized text: the game's own font when it is there, else ImGui's scaled up.
    ImGuiIO& io = ImGui::GetIO();
    if (!io.Fonts->AddFontFromFileTTF("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 22.0f)) {
        io.Fonts->AddFontDefault();
        io.FontGlobalScale = 1.5f;
    }
    if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui::DestroyContext();
        return false;
    }
    _initialised = true;
    return true;
}

void DebugOverlay::Shutdown() {
    if (!_initialised) return;
    // The backends still use the ImGui context while they shut down, so it is destroyed last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    _initialised = false;
}

bool DebugOverlay::ProcessEvent(const void* sdlEvent) {
    if (!_initialised || !sdlEvent) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        // _panel is null until the first Draw; F1 is consumed even then.
        if (_panel) _panel->Toggle();
        return true;
    }
    ImGui_ImplSDL2_ProcessEvent(&e);
    // ImGui works these flags out in NewFrame, so they reflect the last drawn frame.
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
    }
}

void DebugOverlay::Draw(DebugPanel& panel) {
    if (!_initialised) return;
    // Kept for F1 after this call returns, so the panel must outlive later events.
    _panel = &panel;
    // The backends go first because ImGui::NewFrame needs the display size and input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    DrawDebugPanel(panel, {io.DisplaySize.x, io.DisplaySize.y});
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

#else

bool DebugOverlay::Init(void*, void*) { return false; }
void DebugOverlay::Shutdown() {}
// False leaves the event to the game.
bool DebugOverlay::ProcessEvent(const void*) { return false; }
void DebugOverlay::Draw(DebugPanel&) {}

#endif

} // namespace engine
