#pragma once
// The game's one input controller: forwards the on-screen joystick's events
// while input is active. Switching input off mid-touch ends the touch for
// subscribers with exactly one OnTouchEnd, so whatever moves stops.
#include "engine/scene/Component.h"
#include "game/vehicle/input/IInputController.h"

namespace game {

class CustomJoystick;

class JoystickInputController : public engine::Component, public IInputController {
public:
    CustomJoystick* joystick = nullptr;

    void DescribeFields(engine::FieldVisitor& f) override;
    void Start() override;

    engine::Vec2 Direction2D() const override;
    void SetActive(bool isActive) override;
    engine::Event<engine::Vec2>& OnHeld() override { return _onHeld; }
    engine::Event<>& OnTouchStart() override { return _onTouchStart; }
    engine::Event<>& OnTouchEnd() override { return _onTouchEnd; }
    bool IsActive() const { return _isActive; }

    void ProcessTouchStart();
    void ProcessHeld(engine::Vec2 direction);
    void ProcessTouchEnd();

private:
    void ShowJoystick(bool shown);

    bool _isActive = true;
    engine::ScopedConnection _joystickTouchStart;
    engine::ScopedConnection _joystickHeld;
    engine::ScopedConnection _joystickTouchEnd;
    engine::Event<engine::Vec2> _onHeld;
    engine::Event<> _onTouchStart;
    engine::Event<> _onTouchEnd;
};

} // namespace game
