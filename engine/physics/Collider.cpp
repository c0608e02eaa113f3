/*
 * Keeps a collider component's own values in step with the physics world it is registered in.
 * Enabling registers it and disabling withdraws it; in between, setters store the value first and
 * then notify the world, which reads it back from the collider. With no world attached, a setter
 * only stores, and the value is picked up at the next registration.
 */
#include "engine/physics/Collider.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDisable has unregistered us; this covers a world torn down oddly.
    // A half-destroyed collider cannot be handed to exit handlers.
    if (_physics) _physics->RemoveCollider(*this, false);
    // A parked record still points back at this collider, so it must be let go before the memory
    // is.
    if (_parkedIn) _parkedIn->ReleaseParked(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorldFor(*this)) physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // A change makes the backend remove and re-add the collider under a new id, so an equal value
    // must not get that far.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_physics) _physics->ColliderChanged(*this);
}

void Collider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Applied at once so queries made before the next step see the new shape.
    if (_physics) _physics->ColliderShapeChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // While registered, the record decides: a null body means static, with no search up the tree.
    if (_record) return _record->body ? _record->body->rb : nullptr;
    return GetNode().GetComponentInParent<Rigidbody>();
}

void Collider::DescribeFields(FieldVisitor& f) {
    // Read into a local: writing `_isTrigger` directly would make SetIsTrigger see no change and
    // skip the re-registration.
    bool trigger = _isTrigger;
    f("isTrigger", trigger);
    f("center", _center);
    bool enabled = Enabled();
    f("enabled", enabled);
    if (f.IsReading()) {
        SetIsTrigger(trigger);
        ShapeChanged();
        SetEnabled(enabled);
    }
}

// ---- Concrete shapes ----------------------------------------------------------

void BoxCollider::SetSize(const Vec3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::DescribeFields(FieldVisitor& f) {
    f("size", _size);
    // Called last, because its ShapeChanged on reading also announces the size read above.
    Collider::DescribeFields(f);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::DescribeFields(FieldVisitor& f) {
    f("radius", _radius);
    Collider::DescribeFields(f);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // Stored unclamped: with radius 0.5, a height of 0.8 stays 0.8.
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(ECapsuleDirection direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::DescribeFields(FieldVisitor& f) {
    f("radius", _radius);
    f("height", _height);
    f("direction", _direction);
    Collider::DescribeFields(f);
}

} // namespace engine
