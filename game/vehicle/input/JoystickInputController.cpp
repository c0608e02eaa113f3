/*
 * Joystick events arrive at the Process methods, which pass them on only while the active flag is
 * up. Start makes the connections, so the joystick has to be assigned before it runs. SetActive
 * changes the flag before it touches the joystick, and the single closing touch end depends on
 * that order.
 */
#include "game/vehicle/input/JoystickInputController.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "game/vehicle/input/CustomJoystick.h"

namespace game {

void JoystickInputController::DescribeFields(engine::FieldVisitor& f) {
    f("joystick", joystick);
    f("isActive", _isActive);
}

void JoystickInputController::Start() {
    ShowJoystick(_isActive);
    if (!joystick) return;
    _joystickTouchStart = joystick->OnTouchStart.Connect(this, &JoystickInputController::ProcessTouchStart);
    _joystickHeld = joystick->OnHeld.Connect(this, &JoystickInputController::ProcessHeld);
    _joystickTouchEnd = joystick->OnTouchEnd.Connect(this, &JoystickInputController::ProcessTouchEnd);
}

// Polling is not gated by the flag; it reads whatever the joystick reports.
engine::Vec2 JoystickInputController::Direction2D() const { return joystick ? joystick->Direction() : engine::Vec2{0, 0}; }

void JoystickInputController::ShowJoystick(bool shown) {
    if (joystick) joystick->GetNode().SetActive(shown);
}

void JoystickInputController::SetActive(bool isActive) {
    _isActive = isActive;
    if (isActive) {
        ShowJoystick(true);
        return;
    }
    // Lift the finger first: the joystick recentres and raises its own touch
    // end, which is not forwarded because the flag is already down.
    if (joystick) {
        engine::PointerEvent lifted;
        joystick->OnPointerUp(lifted);
    }
    ShowJoystick(false);
    // Raised directly, since ProcessTouchEnd has just dropped the joystick's own; subscribers get
    // it even when no joystick is set.
    _onTouchEnd.Invoke();
}

void JoystickInputController::ProcessTouchStart() {
    if (_isActive) _onTouchStart.Invoke();
}

void JoystickInputController::ProcessHeld(engine::Vec2 direction) {
    if (_isActive) _onHeld.Invoke(direction);
}

void JoystickInputController::ProcessTouchEnd() {
    if (_isActive) _onTouchEnd.Invoke();
}

} // namespace game
