#pragma once
// Turns a figure's intentions into rigid-body motion. A plain object owned by
// its character and sharing the character's data record. The default Rotate
// eases the body towards the stick exponentially, frame-rate independent; the
// default Move drives at full speed along the way the figure faces, keeping
// gravity's vertical velocity. Derived movements (the drill car's) refine both.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/ui/Event.h"

namespace game {

// Squared stick length below which a direction counts as no input (length 0.1).
inline constexpr float kMoveDeadZoneSqr = 0.01f;

// Frame duration seen by the body's world; 0 outside a world.
inline float FrameDelta(const engine::Rigidbody* body) {
    if (!body) return 0;
    engine::World* world = body->TryGetWorld();
    return world ? world->GetTime().DeltaTime() : 0.0f;
}

template <class TData> class BaseMovementComponent {
public:
    explicit BaseMovementComponent(TData& componentData) : MovementComponentData(componentData) {}
    virtual ~BaseMovementComponent() = default;
    BaseMovementComponent(const BaseMovementComponent&) = delete;
    BaseMovementComponent& operator=(const BaseMovementComponent&) = delete;

    TData& MovementComponentData;
    // Raised with the new IsMoving whenever it changes.
    engine::Event<bool> OnMoveStateChanged;

    const engine::Quat& TargetRotation() const { return _targetRotation; }
    const engine::Vec3& Velocity() const { return _velocity; }
    float TargetYPosition() const { return _targetYPosition; }
    bool IsMoving() const { return _isMoving; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    virtual void Initialize() {}
    // Forces Idle without an event.
    virtual void Dispose() { _isMoving = false; }

    virtual void Rotate(const engine::Vec3& direction) {
        engine::Rigidbody* body = MovementComponentData.Rigidbody;
        if (!body || glm::dot(direction, direction) <= kMoveDeadZoneSqr) return;
        const engine::Quat current = body->Rotation();
        const engine::Quat target = engine::math::LookRotation(direction, current * engine::math::Up);
        const float t = 1.0f - std::exp(-MovementComponentData.RotateSpeed * FrameDelta(body));
        body->MoveRotation(glm::normalize(glm::slerp(current, target, t)));
    }

    virtual void Move(const engine::Vec3& direction) {
        engine::Rigidbody* body = MovementComponentData.Rigidbody;
        if (!body) return;
        const bool wasMoving = _isMoving;
        const float vy = body->Velocity().y;
        engine::Vec3 velocity{0, vy, 0};
        bool moving = false;
        if (glm::dot(direction, direction) > kMoveDeadZoneSqr) {
            velocity = body->Rotation() * engine::math::Forward * MovementComponentData.Speed + engine::Vec3{0, vy, 0};
            moving = true;
        }
        _velocity = velocity;
        body->SetVelocity(velocity);
        _isMoving = moving;
        if (moving != wasMoving) OnMoveStateChanged.Invoke(moving);
    }

protected:
    engine::Quat _targetRotation{1, 0, 0, 0};
    engine::Vec3 _velocity{0, 0, 0};
    float _targetYPosition = 0;
    bool _isMoving = false;
    bool _enabled = false;
};

} // namespace game
