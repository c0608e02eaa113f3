/*
 * Holds a body's settings, its stored velocities and its pending moves, and tells the physics
 * world about changes while the body is registered. Setters store the cleaned value first and
 * notify afterwards, so the backend finds the new value on the component. For a registered dynamic
 * body, velocity is read from the simulation; for a kinematic or unregistered one, the stored
 * fields answer. Loading goes through the same setters, so loaded values get the same clamping and
 * notifications.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Zeroes each component whose flag is set in `c`: {1, 2, 3} with only the y flag set gives {1, 0,
// 3}.
Vec3 Mask(const Vec3& v, ERigidbodyConstraints c, ERigidbodyConstraints x, ERigidbodyConstraints y,
          ERigidbodyConstraints z) {
    return {HasAny(c, x) ? 0.0f : v.x, HasAny(c, y) ? 0.0f : v.y, HasAny(c, z) ? 0.0f : v.z};
}
Vec3 MaskLinear(const Vec3& v, ERigidbodyConstraints c) {
    return Mask(v, c, ERigidbodyConstraints::FreezePositionX, ERigidbodyConstraints::FreezePositionY,
                ERigidbodyConstraints::FreezePositionZ);
}
Vec3 MaskAngular(const Vec3& v, ERigidbodyConstraints c) {
    return Mask(v, c, ERigidbodyConstraints::FreezeRotationX, ERigidbodyConstraints::FreezeRotationY,
                ERigidbodyConstraints::FreezeRotationZ);
}
} // namespace

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while still registered; otherwise the physics would keep a pointer
    // to it.
    if (_physics) _physics->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    // With no physics in the world the body stays unregistered and works on its stored values
    // alone.
    if (PhysicsWorld* physics = PhysicsWorldFor(*this)) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_physics) _physics->RemoveBody(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    if (_physics && !_isKinematic) {
        // Leaving the simulation's control: keep what it had for reads.
        _velocity = _physics->BodyVelocity(*this);
        _angularVelocity = _physics->BodyAngularVelocity(*this);
    }
    _isKinematic = kinematic;
    // A velocity set while kinematic was only stored and never moved the body, so it must not
    // become real motion now.
    if (!kinematic) {
        _velocity = Vec3{0};
        _angularVelocity = Vec3{0};
    }
    if (_physics) _physics->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    if (_physics) _physics->BodyGravityChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the division in AddImpulse finite: a mass of 0 or -5 becomes 0.0001.
    _mass = std::max(mass, 1e-4f);
    if (_physics) _physics->BodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    // A negative rate would add speed instead of taking it away, so -1 becomes 0.
    _drag = std::max(drag, 0.0f);
    if (_physics) _physics->BodyChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
    if (_physics) _physics->BodyChanged(*this);
}

Vec3 Rigidbody::Velocity() const {
    if (_physics && !_isKinematic) return _physics->BodyVelocity(*this);
    return _velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    // Frozen axes are dropped for a dynamic body only; a kinematic one stores the value as given.
    _velocity = _isKinematic ? velocity : MaskLinear(velocity, _constraints);
    if (_physics && !_isKinematic) _physics->SetBodyVelocity(*this, &_velocity, nullptr);
}

Vec3 Rigidbody::AngularVelocity() const {
    if (_physics && !_isKinematic) return _physics->BodyAngularVelocity(*this);
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    _angularVelocity = _isKinematic ? velocity : MaskAngular(velocity, _constraints);
    if (_physics && !_isKinematic) _physics->SetBodyVelocity(*this, nullptr, &_angularVelocity);
}

void Rigidbody::AddImpulse(const Vec3& impulse) {
    // An unregistered dynamic body takes the impulse straight into its stored velocity: {10, 0, 0}
    // at mass 2 adds {5, 0, 0}, less the frozen axes.
    if (_isKinematic) return;
    if (_physics) _physics->BodyImpulse(*this, impulse);
    else _velocity += MaskLinear(impulse / _mass, _constraints);
}

void Rigidbody::SetConstraints(ERigidbodyConstraints constraints) {
    // Bits outside FreezeAll are discarded.
    _constraints = constraints & ERigidbodyConstraints::FreezeAll;
    if (_physics) {
        // The live velocities are read before BodyChanged, then masked and set again below. Motion
        // along free axes survives the change, while a newly frozen axis stops: {2, -3, 0} with y
        // frozen becomes {2, 0, 0}.
        if (!_isKinematic) {
            _velocity = _physics->BodyVelocity(*this);
            _angularVelocity = _physics->BodyAngularVelocity(*this);
        }
        _physics->BodyChanged(*this);
    }
    if (!_isKinematic) {
        _velocity = MaskLinear(_velocity, _constraints);
        _angularVelocity = MaskAngular(_angularVelocity, _constraints);
        if (_physics) _physics->SetBodyVelocity(*this, &_velocity, &_angularVelocity);
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    // Only records the request for the next step; a second call before then replaces the first.
    _hasMovePosition = true;
    _movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    _hasMoveRotation = true;
    // Callers may pass a quaternion that is not unit length; glm turns a zero one into the
    // identity.
    _moveRotation = glm::normalize(rotation);
}

Vec3 Rigidbody::Position() const { return _hasMovePosition ? _movePosition : GetNode().Position(); }
Quat Rigidbody::Rotation() const { return _hasMoveRotation ? _moveRotation : GetNode().Rotation(); }

bool Rigidbody::IsSleeping() const { return _physics ? _physics->BodySleeping(*this) : false; }

void Rigidbody::WakeUp() {
    if (_physics) _physics->BodyWakeUp(*this);
}

void Rigidbody::DescribeFields(FieldVisitor& f) {
    // The visitor works on copies, so a loaded value takes effect only through its setter. The
    // sleep delay is the exception: it is visited directly, with 0 to 60 as its range.
    bool kinematic = _isKinematic, gravity = _useGravity;
    float mass = _mass, drag = _drag, angularDrag = _angularDrag;
    ERigidbodyConstraints constraints = _constraints;
    f("isKinematic", kinematic);
    f("useGravity", gravity);
    f("mass", mass);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("constraints", constraints);
    f("sleepDelay", _sleepDelay, 0.0f, 60.0f);
    if (f.IsReading()) {
        // SetMass alone would quietly raise a bad mass to its floor; this reports it to the
        // loader.
        if (mass <= 0) f.Fail("mass must be greater than 0");
        SetIsKinematic(kinematic);
        SetUseGravity(gravity);
        SetMass(mass);
        SetDrag(drag);
        SetAngularDrag(angularDrag);
        SetConstraints(constraints);
    }
}

} // namespace engine
