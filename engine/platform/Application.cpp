/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL events into engine input and
 * drives the world frame by frame. Init has to succeed before a render backend is created or a
 * frame is run, since both need the window and its context. Each frame pumps events, delivers
 * input, advances the world, finishes rendering, draws the overlay, swaps buffers and then waits
 * if a frame rate is set. Run repeats this until a quit is requested or the caller's predicate
 * says stop.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/InputRouter.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Mesa keeps a few allocations for the life of the process and frees its
// driver with dlclose at exit, which leaves the leak checker with stacks it
// cannot name. Loading the driver once more with RTLD_NODELETE keeps it mapped,
// so those (suppressed) reports stay attributable and never hide our own leaks.
void PinSoftwareDriver() {
    static bool pinned = false;
    if (pinned) return;
    // Set before trying, so there is one attempt per process even if no path loads.
    pinned = true;
    const char* candidates[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                                "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"};
    // The first path that loads ends the search. Its handle is dropped on purpose, as the library
    // is to stay mapped until exit; if none loads, startup simply goes on.
    for (const char* path : candidates)
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return;
}

// Scancodes name physical positions, so W, A, S and D keep their places on any keyboard layout.
// Keys not listed become Unknown.
EKey MapKey(SDL_Scancode s) {
    switch (s) {
    case SDL_SCANCODE_LEFT: return EKey::Left;
    case SDL_SCANCODE_RIGHT: return EKey::Right;
    case SDL_SCANCODE_UP: return EKey::Up;
    case SDL_SCANCODE_DOWN: return EKey::Down;
    case SDL_SCANCODE_W: return EKey::W;
    case SDL_SCANCODE_A: return EKey::A;
    case SDL_SCANCODE_S: return EKey::S;
    case SDL_SCANCODE_D: return EKey::D;
    case SDL_SCANCODE_SPACE: return EKey::Space;
    case SDL_SCANCODE_RETURN: return EKey::Enter;
    case SDL_SCANCODE_ESCAPE: return EKey::Escape;
    case SDL_SCANCODE_F1: return EKey::F1;
    case SDL_SCANCODE_F12: return EKey::F12;
    case SDL_SCANCODE_M: return EKey::M;
    default: return EKey::Unknown;
    }
}

float StickAxis(Sint16 v) {
    // The negative side reaches one step further: -32768 / 32767 is just below -1, hence the
    // clamp.
    const float f = float(v) / 32767.0f;
    return f < -1 ? -1 : (f > 1 ? 1 : f);
}

} // namespace

// Handles stay null, and the flag false, until their step of Init has worked; the destructor
// relies on this to release just what exists.
struct Application::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<SDL_GameController*> controllers;
    Uint64 start = 0;
    // Kept between frames because SDL reports an axis only when it changes. It holds the raw
    // position; the small dead zone is applied when it is handed to the input.
    Vec2 stick{0, 0};
    bool sdlStarted = false;
};

Application::Application() : _impl(std::make_unique<Impl>()) {}

Application::~Application() {
    // Released in reverse order of creation: the context before its window, and SDL itself last,
    // since the other calls need it running. This also cleans up after an Init that stopped
    // halfway.
    for (SDL_GameController* c : _impl->controllers) SDL_GameControllerClose(c);
    if (_impl->context) SDL_GL_DeleteContext(_impl->context);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    if (_impl->sdlStarted) SDL_Quit();
}

// On failure returns false and fills `error` if one was given; whatever was already created is
// left to the destructor.
bool Application::Init(const ApplicationConfig& config, std::string* error) {
    PinSoftwareDriver();
    _msaaSamples = config.msaaSamples;
    // Touch and mouse are told apart here; SDL must not fake one from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A game keeps running when its window loses focus (real-time timers).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL could not start the video system: ") + SDL_GetError();
        return false;
    }
    _impl->sdlStarted = true;
    // Controllers are optional, so a failure here only logs a warning, while a missing video
    // system ends Init.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
    // Zero point of the clock that Seconds() reads.
    _impl->start = SDL_GetPerformanceCounter();

    // These must be set before the window is created, because SDL picks the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws single-sampled frames straight into the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high DPI allowed, the drawable can have more pixels than the window has points, so the
    // two sizes are kept apart throughout.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    _impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     config.size.x, config.size.y, flags);
    if (!_impl->window) {
        // No visual with a depth buffer: the renderer then draws into a target of its own.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        _impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         config.size.x, config.size.y, flags);
    }
    if (!_impl->window) {
        if (error) *error = std::string("SDL could not open the window: ") + SDL_GetError();
        return false;
    }
    _impl->context = SDL_GL_CreateContext(_impl->window);
    if (!_impl->context) {
        if (error)
            *error = std::string("No OpenGL 3.3 core context (install Mesa: libgl1-mesa-dri, libegl-mesa0): ") +
                     SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    _input.SetScreenSize(DrawableSize());
    return true;
}

std::unique_ptr<IRenderBackend> Application::CreateRenderBackend(std::string* error) {
    GlBackendOptions options;
    options.msaaSamples = _msaaSamples;
    // The callback captures `this`, so the Application must outlive the backend. It asks for the
    // size anew on each call and so follows resizes.
    options.windowPixels = [this] { return DrawableSize(); };
    auto backend = CreateGlRenderBackend(options, error);
    if (backend) _rendererDescription = backend->Description();
    return backend;
}

IVec2 Application::DrawableSize() const {
    int w = 0, h = 0;
    // Without a window the size is {0, 0}.
    if (_impl->window) SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return {w, h};
}

double Application::Seconds() const {
    // Subtracts whole ticks before converting, which keeps precision on a large counter:
    // 30,000,000 ticks at 10,000,000 per second give 3.0.
    return double(SDL_GetPerformanceCounter() - _impl->start) / double(SDL_GetPerformanceFrequency());
}

bool Application::PumpEvents() {
    _input.BeginFrame();
    // Starting at 1, with the max below, keeps the scale free of a division by zero. An 800x600
    // window with a 1600x1200 drawable scales by 2, so a click at (100, 50) arrives as (200, 100).
    int winW = 1, winH = 1;
    SDL_GetWindowSize(_impl->window, &winW, &winH);
    const IVec2 drawable = DrawableSize();
    _input.SetScreenSize(drawable);
    // Mouse positions come in window points; the game works in drawable pixels.
    const Vec2 toPixels{float(drawable.x) / float(std::max(1, winW)), float(drawable.y) / float(std::max(1, winH))};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The overlay sees each event first; one it claims goes no further, whatever its type.
        if (_overlayHooks.onEvent && _overlayHooks.onEvent(&e)) continue;
        switch (e.type) {
        case SDL_QUIT: _input.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                _focused = false;
                // The release may happen outside the window and never arrive, which would leave a
                // pointer held down.
                _input.CancelPointers();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                _focused = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The mouse is pointer 0, and only its left button presses.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                _input.PointerDown(0, Vec2(float(e.button.x), float(e.button.y)) * toPixels);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                _input.PointerMove(0, Vec2(float(e.motion.x), float(e.motion.y)) * toPixels);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                _input.PointerUp(0, Vec2(float(e.button.x), float(e.button.y)) * toPixels);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Keeps the low 30 bits and adds 1, so a finger can never take the mouse's id 0 and
            // the result fits an int32: finger 0 becomes 1, finger 5 becomes 6.
            const int32_t id = 1 + int32_t(e.tfinger.fingerId & 0x3fffffff);
            // SDL gives finger positions as fractions of the window, so they scale by the drawable
            // itself: 0.5 across 1600 pixels is 800.
            const Vec2 p{e.tfinger.x * float(drawable.x), e.tfinger.y * float(drawable.y)};
            if (e.type == SDL_FINGERDOWN) _input.PointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION) _input.PointerMove(id, p);
            else _input.PointerUp(id, p);
            break;
        }
        case SDL_KEYDOWN:
            // Drops the system's key repeat, so holding a key counts as one press.
            if (!e.key.repeat) _input.KeyDown(MapKey(e.key.keysym.scancode));
            break;
        case SDL_KEYUP: _input.KeyUp(MapKey(e.key.keysym.scancode)); break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, whereas on removal it is an instance id, so the loop
            // below compares joystick ids. SDL also sends this event for controllers plugged in
            // before the start.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) _impl->controllers.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < _impl->controllers.size(); ++i) {
                SDL_GameController* c = _impl->controllers[i];
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                    SDL_GameControllerClose(c);
                    _impl->controllers.erase(_impl->controllers.begin() + long(i));
                    // No further axis event comes from the removed controller, so a stick held at
                    // that moment would go on steering.
                    _impl->stick = {0, 0};
                    break;
                }
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // All controllers write to the same stick; the latest event wins.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _impl->stick.x = StickAxis(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _impl->stick.y = -StickAxis(e.caxis.value); // SDL: +y down
            break;
        default: break;
        }
    }
    // A resting stick reads a little off centre; the joystick applies its own dead zone on top.
    _input.SetLeftStick(glm::length(_impl->stick) < 0.08f ? Vec2{0, 0} : _impl->stick);
    return !_input.QuitRequested();
}

void* Application::NativeWindow() const { return _impl->window; }
void* Application::NativeGlContext() const { return _impl->context; }

void Application::Present() { SDL_GL_SwapWindow(_impl->window); }

void Application::ApplyTiming(bool vsync, int targetFrameRate, double frameStartSeconds) {
    const int interval = vsync ? 1 : 0;
    // Calls SDL only when the setting changes, not every frame.
    if (interval != _appliedSwapInterval) {
        SDL_GL_SetSwapInterval(interval);
        _appliedSwapInterval = interval;
    }
    // With vsync on, the buffer swap sets the pace and the target rate is ignored.
    if (!vsync && targetFrameRate > 0) {
        // Measured from the start of the frame, so the work already done counts. At 50 frames per
        // second a frame begun at 10.000 is due at 10.020; if it is now 10.0125, the remaining 7.5
        // ms become a delay of 7 ms. Waits of a millisecond or less are skipped.
        const double due = frameStartSeconds + 1.0 / double(targetFrameRate);
        const double wait = due - Seconds();
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000.0));
    }
}

bool Application::Frame(World& world, RenderSystem* renderer) {
    const double now = Seconds();
    // A negative `_lastFrame` means there is no earlier frame to measure from, so the first step
    // is taken as 1/60 s.
    const float dt = _lastFrame < 0 ? 1.0f / 60.0f : float(now - _lastFrame);
    _lastFrame = now;
    // A quit ends the frame before the world advances or anything is drawn.
    if (!PumpEvents()) return false;
    if (renderer) renderer->SetViewportSize(DrawableSize());
    // Delivered before the world advances, so this frame's update already sees the events just
    // pumped.
    DeliverInput(_input, world);
    world.Frame(dt);
    if (renderer) renderer->FinishFrame();
    // Drawn after the game and before the swap, so the overlay lies on top of the same frame.
    if (_overlayHooks.onDraw) _overlayHooks.onDraw();
    Present();
    ApplyTiming(world.GetTime().VSync(), world.GetTime().TargetFrameRate(), now);
    return true;
}

void Application::Run(World& world, RenderSystem* renderer, const std::function<bool()>& keepGoing) {
    // The predicate is asked after a completed frame, so at least one runs unless a quit comes
    // first. An empty function means run until quit.
    while (Frame(world, renderer))
        if (keepGoing && !keepGoing()) break;
}

bool Application::Rumble(float lowFrequency, float highFrequency, uint32_t durationMs) {
    // Clamps to 0..1 and scales to SDL's 16-bit range: 0.5 gives 32767, and 2 gives the full
    // 65535.
    auto motor = [](float v) { return Uint16((v < 0 ? 0 : (v > 1 ? 1 : v)) * 65535.0f); };
    bool any = false;
    // Each controller is tried even after one has accepted; the result is true if at least one
    // did. Durations are capped at 60,000 ms.
    for (SDL_GameController* c : _impl->controllers)
        any |= SDL_GameControllerRumble(c, motor(lowFrequency), motor(highFrequency),
                                        Uint32(std::min<uint32_t>(durationMs, 60000))) == 0;
    return any;
}

void Application::StopRumble() {
    // A new rumble call replaces the one running, so zero strength stops it at once.
    for (SDL_GameController* c : _impl->controllers) SDL_GameControllerRumble(c, 0, 0, 0);
}

} // namespace engine
