#pragma once
// The floating joystick with the events gameplay input is built on: touch
// start on press, held with the direction every frame while pressed (also
// when the finger is still), touch end on release.
#include "engine/ui/Event.h"
#include "engine/ui/FloatingJoystick.h"

namespace game {

class CustomJoystick : public engine::FloatingJoystick {
public:
    engine::Event<engine::Vec2> OnHeld;
    engine::Event<> OnTouchStart;
    engine::Event<> OnTouchEnd;
    bool pointerDowned = false;

    void Update() override;
    void OnPointerDown(engine::PointerEvent& e) override;
    void OnPointerUp(engine::PointerEvent& e) override;
};

} // namespace game
