#pragma once
// Every moving figure is a character (this scene component), a movement
// component it owns, and an animation component. The concrete character builds
// its data record and movement in VirtualAwake; the movement stays disabled
// until StartPlay, so nothing moves before the level controller says so.
#include <memory>

#include "engine/content/FieldVisitor.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Event.h"

namespace game {

template <class TMoveComponent, class TMoveData, class TAnimComponent>
class BaseCharacter : public engine::Component {
public:
    engine::Rigidbody* rb = nullptr;
    float baseSpeed = 0;         // units per second before tier multipliers
    float baseRotationSpeed = 0; // turning rate constant
    TAnimComponent* baseAnimationComponent = nullptr;

    virtual bool IsActive() const { return isActive; }
    TMoveComponent* MovementComponent() const { return movementComponent.get(); }
    TAnimComponent* AnimationComponent() const { return baseAnimationComponent; }

    virtual void StartPlay() {
        if (movementComponent) movementComponent->SetEnabled(true);
    }

    void Inject(engine::Resolver& r) override { signalBus = r.TryResolve<engine::SignalBus>(); }
    void DescribeFields(engine::FieldVisitor& f) override {
        f.Required("rb", rb);
        f("baseSpeed", baseSpeed);
        f("baseRotationSpeed", baseRotationSpeed);
        f("baseAnimationComponent", baseAnimationComponent);
    }
    void Awake() override { VirtualAwake(); }
    void OnDestroy() override { VirtualDestroy(); }

protected:
    virtual void VirtualAwake() {
        if (movementComponent)
            _moveStateChanged = movementComponent->OnMoveStateChanged.Connect(
                [this](bool isMoving) { ProcessMoveStateChanged(isMoving); });
    }

    virtual void VirtualDestroy() {
        if (movementComponent) {
            _moveStateChanged.Disconnect(); // the stop Dispose reports is not an animation change
            movementComponent->SetEnabled(false);
            movementComponent->Dispose();
        }
        if (baseAnimationComponent) baseAnimationComponent->Dispose();
    }

    virtual void ProcessMoveStateChanged(bool isMoving) {
        if (baseAnimationComponent) baseAnimationComponent->SetRunning(isMoving);
    }

    engine::SignalBus* signalBus = nullptr;
    std::unique_ptr<TMoveComponent> movementComponent;
    bool isActive = false;

private:
    engine::ScopedConnection _moveStateChanged;
};

} // namespace game
