#pragma once
// What the player is doing with pointers (mouse and fingers), keys and a game
// controller this frame. The application (windowed or headless) fills it before
// the frame; the UI and the joystick read it. Header-only plain state, so
// modules that sit before the platform in the build can read it too.
//
// Positions are pixels of the drawable, origin top left, y down. The mouse is
// pointer 0; fingers are 1, 2, ... in the order they touch.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class EKey : int32_t {
    Unknown = 0, Left = 1, Right = 2, Up = 3, Down = 4, W = 5, A = 6, S = 7, D = 8,
    Space = 9, Enter = 10, Escape = 11, F1 = 12, F12 = 13, M = 14, Count = 15,
};

enum class EPointerPhase : int32_t { Down = 0, Move = 1, Up = 2, Cancel = 3 };

struct PointerInputEvent {
    int32_t id = 0;
    EPointerPhase phase = EPointerPhase::Down;
    Vec2 position{0, 0};
};

struct PointerState {
    int32_t id = 0;
    Vec2 position{0, 0};
    Vec2 downPosition{0, 0};
};

class InputState {
public:
    // Forgets this frame's events and presses; held pointers and keys stay.
    void BeginFrame() {
        _events.clear();
        std::fill(std::begin(_pressed), std::end(_pressed), false);
    }

    // ---- Feeding (the application) ------------------------------------------
    void PointerDown(int32_t id, Vec2 p) {
        if (Find(id)) PointerUp(id, p); // a lost up: end the old press first
        _pointers.push_back({id, p, p});
        _events.push_back({id, EPointerPhase::Down, p});
    }
    void PointerMove(int32_t id, Vec2 p) {
        PointerState* s = Find(id);
        if (!s || s->position == p) return;
        s->position = p;
        _events.push_back({id, EPointerPhase::Move, p});
    }
    void PointerUp(int32_t id, Vec2 p) {
        if (!Find(id)) return;
        std::erase_if(_pointers, [id](const PointerState& s) { return s.id == id; });
        _events.push_back({id, EPointerPhase::Up, p});
    }
    // Focus lost: every held pointer ends without an up.
    void CancelPointers() {
        for (auto& s : _pointers) _events.push_back({s.id, EPointerPhase::Cancel, s.position});
        _pointers.clear();
        std::fill(std::begin(_held), std::end(_held), false);
    }
    void KeyDown(EKey k) {
        if (!Valid(k)) return;
        if (!_held[int(k)]) _pressed[int(k)] = true;
        _held[int(k)] = true;
    }
    void KeyUp(EKey k) {
        if (Valid(k)) _held[int(k)] = false;
    }
    // Components in [-1, 1], +y up (pushed away from the player).
    void SetLeftStick(Vec2 v) { _stick = v; }
    void SetScreenSize(IVec2 s) { _screen = s; }
    void RequestQuit() { _quit = true; }

    // ---- Reading --------------------------------------------------------------
    const std::vector<PointerInputEvent>& Events() const { return _events; }
    const std::vector<PointerState>& Pointers() const { return _pointers; }
    // The pointer that has been down longest (it drives the joystick).
    const PointerState* Primary() const { return _pointers.empty() ? nullptr : &_pointers.front(); }
    bool IsHeld(EKey k) const { return Valid(k) && _held[int(k)]; }
    bool WasPressed(EKey k) const { return Valid(k) && _pressed[int(k)]; }
    Vec2 LeftStick() const { return _stick; }
    // Arrow keys and WASD as a direction, +y up, length at most 1.
    Vec2 KeyboardAxis() const {
        Vec2 v{0, 0};
        if (IsHeld(EKey::Left) || IsHeld(EKey::A)) v.x -= 1;
        if (IsHeld(EKey::Right) || IsHeld(EKey::D)) v.x += 1;
        if (IsHeld(EKey::Up) || IsHeld(EKey::W)) v.y += 1;
        if (IsHeld(EKey::Down) || IsHeld(EKey::S)) v.y -= 1;
        const float len = glm::length(v);
        return len > 1 ? v / len : v;
    }
    IVec2 ScreenSize() const { return _screen; }
    bool QuitRequested() const { return _quit; }

private:
    static bool Valid(EKey k) { return int(k) > 0 && int(k) < int(EKey::Count); }
    PointerState* Find(int32_t id) {
        for (auto& s : _pointers)
            if (s.id == id) return &s;
        return nullptr;
    }

    std::vector<PointerInputEvent> _events;
    std::vector<PointerState> _pointers;
    bool _held[int(EKey::Count)] = {};
    bool _pressed[int(EKey::Count)] = {};
    Vec2 _stick{0, 0};
    IVec2 _screen{540, 960};
    bool _quit = false;
};

} // namespace engine
