#pragma once
// A body that moves its node: dynamic (driven by gravity, velocity and
// contacts; its pose is written back to the node after every physics step) or
// kinematic (follows its node, or MovePosition/MoveRotation, and pushes dynamic
// bodies out of the way). The solid colliders on its node and on descendants
// without a nearer Rigidbody form its shape.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    bool IsKinematic() const { return _isKinematic; }
    // May be switched at any time; a body turning dynamic starts from rest
    // unless a velocity is set afterwards.
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Velocity lost per second, as a rate (0 = none); applied every step.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    // World-space velocity in units per second. Frozen axes read and stay 0.
    // On a kinematic body the value is only stored: it does not move the body.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second around each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    void AddImpulse(const Vec3& impulse);

    // Readable so callers can save the current set and restore it later.
    ERigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(ERigidbodyConstraints constraints);

    // Moves the body at the next physics step. A kinematic body travels there
    // (pushing dynamic bodies); a dynamic body is placed there keeping its velocity.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    // Where the body is, including a move requested for the next step.
    Vec3 Position() const;
    Quat Rotation() const;

    bool IsSleeping() const;
    void WakeUp();
    // Seconds a dynamic body must lie still before it sleeps; 0: the physics'
    // usual two seconds. Short for things that only ever lie about (dropped
    // items): awake, every one of them costs contact work each step.
    float SleepDelay() const { return _sleepDelay; }
    void SetSleepDelay(float seconds) { _sleepDelay = seconds > 0 ? seconds : 0.0f; }

    void DescribeFields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsBackend;

    bool _isKinematic = false;
    bool _useGravity = true;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    ERigidbodyConstraints _constraints = ERigidbodyConstraints::None;
    float _sleepDelay = 0.0f;
    // Kept here while the body is not simulated, and for kinematic bodies.
    Vec3 _velocity{0, 0, 0};
    Vec3 _angularVelocity{0, 0, 0};
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    Vec3 _movePosition{0, 0, 0};
    Quat _moveRotation{1, 0, 0, 0};

    PhysicsWorld* _physics = nullptr; // set while registered
    BodyRecord* _record = nullptr;
};

} // namespace engine
