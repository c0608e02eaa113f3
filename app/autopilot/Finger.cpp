#include "app/autopilot/Finger.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/HeadlessApplication.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace autopilot {
namespace {

constexpr engine::Vec2 kPress{270, 720}; // where the thumb goes down for the joystick
constexpr float kDeflectPixels = 80;     // full deflection of the floating joystick

} // namespace

void Finger::Steer(engine::Vec2 ground, float strength) {
    const float length = std::hypot(ground.x, ground.y);
    if (length < 1e-4f) {
        Lift();
        return;
    }
    strength = std::clamp(strength, 0.1f, 1.0f);
    // The stick's up is world +z; the screen's up is -y.
    const engine::Vec2 d = ground / length;
    _stickTarget = kPress + engine::Vec2{d.x, -d.y} * (kDeflectPixels * strength);
    _stickWanted = true;
}

void Finger::Lift() { _stickWanted = false; }

bool Finger::Tap(const engine::Button& button) {
    const engine::Canvas* canvas = nullptr;
    if (auto* rect = button.GetNode().GetComponent<engine::RectTransform>()) canvas = rect->GetCanvas();
    if (!canvas) canvas = button.GetNode().GetComponentInParent<engine::Canvas>();
    if (!canvas) return false;
    const engine::Vec2 at = canvas->CanvasToScreen(button.HitRect().Center());
    _taps.push_back({at, true});
    _taps.push_back({at, false});
    ++_tapCount;
    return true;
}

void Finger::BeforeStep() {
    auto& input = _app.Input();
    if (!_taps.empty()) {
        // The thumb leaves the stick before it taps.
        if (_stickDown) {
            input.PointerUp(0, _stickTarget);
            _stickDown = false;
            return;
        }
        const TapStep step = _taps.front();
        _taps.pop_front();
        if (step.down) input.PointerDown(0, step.at);
        else input.PointerUp(0, step.at);
        return;
    }
    if (!_stickWanted || _repress) {
        _repress = false;
        if (_stickDown) input.PointerUp(0, kPress);
        _stickDown = false;
        return;
    }
    if (!_stickDown) {
        // The press lands this frame; the joystick follows the drag from the next.
        input.PointerDown(0, kPress);
        _stickDown = true;
        return;
    }
    input.PointerMove(0, _stickTarget);
}

} // namespace autopilot
