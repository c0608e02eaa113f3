#pragma once
// Base of the collider components. A collider is a shape in its node's local
// space (centre plus a size given by the concrete type) that follows the node's
// world transform, scale included, however the node moves. It is either solid
// or a trigger, takes its physics layer from the node, and belongs to the
// nearest enabled Rigidbody on its node or an ancestor (or to none: static).
//
// Colliders register with the world's PhysicsWorld system while active and
// enabled; a world without one logs an error and the collider does nothing.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

enum class EColliderShape : int32_t { Box = 0, Sphere = 1, Capsule = 2 };

class Collider : public Component {
public:
    ~Collider() override;

    virtual EColliderShape Shape() const = 0;

    bool IsTrigger() const { return _isTrigger; }
    // Turning trigger mode off ends the collider's trigger contacts (exit).
    void SetIsTrigger(bool trigger);

    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center);

    int Layer() const { return GetNode().Layer(); }
    // The body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // True while the collider takes part in the simulation and in queries.
    bool IsRegistered() const { return _record != nullptr; }

    void DescribeFields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Concrete colliders call this when their size changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsBackend;

    Vec3 _center{0, 0, 0};
    bool _isTrigger = false;
    PhysicsWorld* _physics = nullptr; // set while registered
    ColliderRecord* _record = nullptr;
    // While switched off: the record its world keeps for it, Bullet object
    // still in the broadphase but out of every query and pair.
    PhysicsWorld* _parkedIn = nullptr;
    ColliderRecord* _parked = nullptr;
};

} // namespace engine
