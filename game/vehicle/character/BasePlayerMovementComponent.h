#pragma once
// The default joystick-driven movement (the stick figure uses it unchanged):
// held input turns and drives the figure, lifting the finger stops it at once.
// The stick's up axis becomes world +z.
#include <array>

#include "engine/signals/Connection.h"
#include "game/vehicle/character/BaseMovementComponent.h"
#include "game/vehicle/input/IInputController.h"

namespace game {

template <class TData> class BasePlayerMovementComponent : public BaseMovementComponent<TData> {
public:
    using Base = BaseMovementComponent<TData>;

    // Subscribes to input at once. Derived movements that need more set-up
    // override Initialize and call it from their own constructor, since a
    // virtual call from here cannot reach them yet.
    explicit BasePlayerMovementComponent(TData& componentData) : Base(componentData) {
        BasePlayerMovementComponent::Initialize();
    }

    void Initialize() override {
        IInputController* input = this->MovementComponentData.InputController;
        if (!input) return;
        _input[0] = input->OnTouchStart().Connect(this, &BasePlayerMovementComponent::ProcessTouchStartThunk);
        _input[1] = input->OnHeld().Connect(this, &BasePlayerMovementComponent::ProcessHeldThunk);
        _input[2] = input->OnTouchEnd().Connect(this, &BasePlayerMovementComponent::ProcessTouchEndThunk);
    }

    void Dispose() override {
        _input = {}; // a disposed movement no longer follows the stick
        Base::Dispose();
    }

    virtual void ProcessTouchEnd() {
        if (this->Enabled()) this->Move(engine::Vec3{0, 0, 0});
    }
    virtual void ProcessHeld(engine::Vec2 direction) {
        if (!this->Enabled()) return;
        const engine::Vec3 d{direction.x, 0, direction.y};
        this->Rotate(d);
        this->Move(d);
    }
    virtual void ProcessTouchStart() {}

private:
    // Non-virtual entry points: member pointers taken here, where the most
    // derived override is not known yet.
    void ProcessTouchStartThunk() { ProcessTouchStart(); }
    void ProcessHeldThunk(engine::Vec2 d) { ProcessHeld(d); }
    void ProcessTouchEndThunk() { ProcessTouchEnd(); }

    std::array<engine::ScopedConnection, 3> _input; // touch start, held, touch end
};

} // namespace game
