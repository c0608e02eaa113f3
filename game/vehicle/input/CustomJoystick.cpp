#include "game/vehicle/input/CustomJoystick.h"

namespace game {

void CustomJoystick::OnPointerDown(engine::PointerEvent& e) {
    OnTouchStart.Invoke();
    pointerDowned = true;
    FloatingJoystick::OnPointerDown(e);
}

void CustomJoystick::OnPointerUp(engine::PointerEvent& e) {
    FloatingJoystick::OnPointerUp(e);
    OnTouchEnd.Invoke();
    pointerDowned = false;
}

void CustomJoystick::Update() {
    FloatingJoystick::Update(); // keys and the game controller press and release first
    if (pointerDowned) OnHeld.Invoke(Direction());
}

} // namespace game
