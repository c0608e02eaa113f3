/*
 * Turns touch input into a target rotation, a target height and a velocity, which the car reads
 * and applies to its body. A touch runs from ProcessTouchStart through repeated ProcessHeld calls
 * to ProcessTouchEnd, which starts a tween that feeds falling velocities to CoastStep until
 * CoastComplete or StopCoast ends it. Tweens carry one of two tags: the body's node for the coast
 * and its delayed cut, and the shared data struct for the half-time notification. Cancelling by
 * the right tag is what keeps a new touch and an old coast apart.
 */
#include "game/vehicle/car/DrillCarMovementComponent.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"

namespace game {

using engine::Quat;
using engine::Vec3;

DrillCarMovementComponent::DrillCarMovementComponent(DrillCarMovementComponentData& data)
    : BasePlayerMovementComponent(data) {}

// Null when there is no body or it is in no world. Callers check this before using BodyTarget as a
// tag, so tweens are never tagged or killed with a null target.
engine::World* DrillCarMovementComponent::BodyWorld() const {
    return MovementComponentData.Rigidbody ? MovementComponentData.Rigidbody->TryGetWorld() : nullptr;
}

const void* DrillCarMovementComponent::BodyTarget() const {
    return MovementComponentData.Rigidbody ? &MovementComponentData.Rigidbody->GetNode() : nullptr;
}

// Kills a running coast, which would otherwise keep overwriting the velocity while the finger
// steers. The velocity itself is kept, so a touch during a coast carries on from the current
// speed.
void DrillCarMovementComponent::ProcessTouchStart() {
    _touching = true;
    _coasting = false;
    if (engine::World* world = BodyWorld()) engine::TweenSystem::Of(*world).KillTweensOf(BodyTarget());
    if (MovementComponentData.Rigidbody) _targetYPosition = MovementComponentData.Rigidbody->Position().y;
}

void DrillCarMovementComponent::ProcessHeld(engine::Vec2 d) {
    if (!Enabled()) return;
    GroundMagnet();
    // The stick's vertical axis becomes world z; the height is left to the magnet.
    const Vec3 direction{d.x, 0, d.y};
    Rotate(direction);
    Move(direction);
}

// Moves the target rotation part of the way from the body's present rotation towards the
// direction. A direction inside the dead zone leaves the last target alone, so the car keeps its
// heading at rest, and a zero vector is never normalised.
void DrillCarMovementComponent::Rotate(const Vec3& direction) {
    engine::Rigidbody* body = MovementComponentData.Rigidbody;
    Vec3 flat{direction.x, 0, direction.z};
    if (!body || glm::dot(flat, flat) < kMoveDeadZoneSqr) return;
    const Quat target = engine::math::LookRotation(glm::normalize(flat), engine::math::Up);
    Quat current = body->Rotation();
    // The clamp stops a long frame from overshooting: at a RotateSpeed of 10, a 0.02 s frame
    // blends 0.2 of the way and a 0.2 s frame goes all the way.
    const float t = std::clamp(MovementComponentData.RotateSpeed * FrameDelta(body), 0.0f, 1.0f);
    // Blend along the shorter arc: q and -q are the same rotation.
    Quat to = glm::dot(current, target) < 0 ? -target : target;
    Quat blended{current.w + (to.w - current.w) * t, current.x + (to.x - current.x) * t,
                 current.y + (to.y - current.y) * t, current.z + (to.z - current.z) * t};
    // A component-wise blend of two unit quaternions is shorter than unit length, so it must be
    // normalised to be a rotation again.
    _targetRotation = glm::normalize(blended);
}

void DrillCarMovementComponent::Move(const Vec3& direction) {
    const bool wasMoving = _isMoving;
    if (glm::dot(direction, direction) > kMoveDeadZoneSqr) {
        _isMoving = true;
        const float a = std::clamp(MovementComponentData.AccelerationRate * FrameDelta(MovementComponentData.Rigidbody),
                                   0.0f, 1.0f);
        // The direction is not normalised, so a half-pushed stick asks for half the speed: 0.5
        // deflection, Speed 8 and SpeedPercent 0.5 give a target of 2.
        const Vec3 target = direction * MovementComponentData.Speed * MovementComponentData.SpeedPercent;
        _velocity = _velocity + (target - _velocity) * a;
    } else {
        // Inside the dead zone the velocity drops to zero at once; the gradual stop belongs to the
        // coast after the finger is lifted.
        _isMoving = false;
        _velocity = Vec3{0, 0, 0};
    }
    if (_isMoving != wasMoving) OnMoveStateChanged.Invoke(_isMoving);
}

void DrillCarMovementComponent::GroundMagnet() {
    engine::Rigidbody* body = MovementComponentData.Rigidbody;
    engine::World* world = BodyWorld();
    if (!body || !world) return;
    auto* physics = world->FindSystem<engine::PhysicsWorld>();
    if (!physics) return;
    // The ray starts above the body so that ground slightly higher than the body's position is
    // still found.
    const Vec3 origin = body->Position() + Vec3{0, kMagnetRayLift, 0};
    auto hit = physics->Raycast(origin, Vec3{0, -1, 0}, engine::kUnlimitedDistance, kMagnetLayerMask);
    if (!hit) return;
    // At 0.02 s per frame this closes 0.196 of the gap. When the ray hits nothing, the target
    // height stays as it was.
    const float k = std::clamp(kMagnetRate * FrameDelta(body), 0.0f, 1.0f);
    _targetYPosition += (hit->point.y - _targetYPosition) * k;
}

void DrillCarMovementComponent::HoldOnGround() {
    if (!_touching && !_coasting) GroundMagnet();
}

void DrillCarMovementComponent::ProcessTouchEnd() {
    // Cleared even when steering is off, so that HoldOnGround does not go on believing a finger is
    // down.
    _touching = false;
    if (!Enabled()) return;
    engine::World* world = BodyWorld();
    if (!world) return;
    auto& tweens = engine::TweenSystem::Of(*world);
    const bool inZone = MovementComponentData.IsInTriggerZone;
    const float stopDuration = inZone ? kZoneStopDuration : MovementComponentData.VelocityStopDuration;
    _coastWasOutside = !inZone;

    // With a stop duration of 0.25 s the notification comes after 0.125 s, while the car is still
    // slowing down.
    tweens.DelayedCall(stopDuration * kHalfTimeFactor, [this] { OnMoveStateChanged.Invoke(false); },
                       engine::ETimeMode::Real)
        .SetTarget(&MovementComponentData);
    tweens.Vector(_velocity, Vec3{0, 0, 0}, stopDuration, [this](const Vec3& v) { CoastStep(v); })
        .SetEase(engine::EEase::InOutCubic)
        .SetTarget(BodyTarget())
        .OnComplete([this] { CoastComplete(); });
    _coasting = true;
}

void DrillCarMovementComponent::CoastStep(const Vec3& value) {
    // Happens once per coast, as the flag is cleared here. The coast goes on until the delayed cut
    // fires; only this step leaves the velocity unchanged.
    if (_coastWasOutside && MovementComponentData.IsInTriggerZone) {
        _coastWasOutside = false;
        // Tagged with the body like the coast, so a new touch (which kills the
        // coast) also cancels this cut instead of stopping the car mid-drive.
        if (engine::World* world = BodyWorld())
            engine::TweenSystem::Of(*world)
                .DelayedCall(kZoneStopDuration, [this] { StopCoast(); }, engine::ETimeMode::Real)
                .SetTarget(BodyTarget());
    } else if (MovementComponentData.IsTouchingPlatform) {
        StopCoast();
        return;
    } else {
        _velocity = value;
    }
    Rotate(_velocity);
    GroundMagnet();
}

// The zero velocity makes Rotate leave the heading alone. No event is raised here, as the
// half-time call is what reports the stop.
void DrillCarMovementComponent::CoastComplete() {
    _coasting = false;
    _isMoving = false;
    _velocity = Vec3{0, 0, 0};
    Rotate(_velocity);
    GroundMagnet();
}

// Ends a coast early. Any pending half-time call is killed and listeners are told at once instead.
void DrillCarMovementComponent::StopCoast() {
    _coasting = false;
    _velocity = Vec3{0, 0, 0};
    if (engine::World* world = BodyWorld()) {
        auto& tweens = engine::TweenSystem::Of(*world);
        tweens.KillTweensOf(BodyTarget());
        tweens.KillTweensOf(&MovementComponentData);
    }
    OnMoveStateChanged.Invoke(false);
}

void DrillCarMovementComponent::KillMovement() {
    if (engine::Rigidbody* body = MovementComponentData.Rigidbody) {
        // The car writes these targets to its body while steering is enabled, so stale ones would
        // pull it back to an earlier height or heading.
        _targetRotation = body->Rotation();
        _targetYPosition = body->Position().y;
    }
    _velocity = Vec3{0, 0, 0};
    _coasting = false;
    if (engine::World* world = BodyWorld()) engine::TweenSystem::Of(*world).KillTweensOf(BodyTarget());
}

void DrillCarMovementComponent::Dispose() {
    // Covers the coast and the delayed cut, whose callbacks also hold this object.
    KillMovement();
    // The half-time notification calls back into this object: it must not
    // outlive the car.
    if (engine::World* world = BodyWorld()) engine::TweenSystem::Of(*world).KillTweensOf(&MovementComponentData);
    BasePlayerMovementComponent::Dispose();
}

} // namespace game
