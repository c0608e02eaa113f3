#pragma once
// The world's rigid-body physics, as an engine system. Add it once per world:
//
//   world.AddSystem(std::make_unique<PhysicsWorld>(settings), system_order::Physics);
//
// and reach it from components with GetWorld().GetSystem<PhysicsWorld>().
// Every fixed step it syncs moved nodes into the simulation, advances it by the
// fixed step, writes dynamic bodies back to their nodes and then delivers
// OnTriggerEnter/Stay/Exit to the components on each collider's node and on its
// rigid body's node. Trigger pairs are reported in a fixed order (by the order
// in which their colliders were enabled), so runs repeat exactly.
//
// Bullet stays behind this header; nothing here pulls it in.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/World.h"

namespace engine {

class Collider;
class Rigidbody;
class PhysicsSettings;
struct PhysicsBackend;

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    explicit PhysicsWorld(const PhysicsSettings& settings);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- Configuration ------------------------------------------------------
    void ApplySettings(const PhysicsSettings& settings);
    const LayerCollisionMatrix& Matrix() const;
    void SetMatrix(const LayerCollisionMatrix& matrix);
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const { return Matrix().Collides(layerA, layerB); }
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    // ---- Queries --------------------------------------------------------------
    // Queries see colliders where the last physics step (or their registration)
    // put them; SyncTransforms() first if nodes moved since and it matters.
    // First collider hit along the ray. `direction` need not be unit length;
    // maxDistance may be kUnlimitedDistance. A ray starting inside a collider
    // does not report that collider.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kUnlimitedDistance, LayerMask layerMask = kAllLayers,
                                      bool includeTriggers = true);
    // Colliders (triggers included) overlapping the box, in a fixed order.
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation = Quat{1, 0, 0, 0}, LayerMask layerMask = kAllLayers);
    void OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask layerMask,
                    std::vector<Collider*>& out);

    // ---- Stepping -----------------------------------------------------------
    void FixedStep(World& world) override;
    // One step of `dt` seconds; the world calls it with the fixed step.
    void Step(float dt);
    // Brings every moved node's colliders and bodies up to date now.
    void SyncTransforms();

    // ---- Introspection (tests, debug panel) ---------------------------------
    size_t ColliderCount() const;
    size_t BodyCount() const;
    size_t TriggerContactCount() const;
    // Bodies Bullet simulates this step (kinematic ones included), not asleep.
    size_t AwakeBodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct PhysicsBackend;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool deliverExits = true);
    void ReleaseParked(Collider& collider); // the collider goes, or joins another world
    void ColliderChanged(Collider& collider); // trigger flag
    void ColliderShapeChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);        // kind, mass, gravity, drag, constraints
    void BodyGravityChanged(Rigidbody& body); // gravity alone, on a dynamic body
    void SetBodyVelocity(Rigidbody& body, const Vec3* linear, const Vec3* angular);
    Vec3 BodyVelocity(const Rigidbody& body) const;
    Vec3 BodyAngularVelocity(const Rigidbody& body) const;
    void BodyImpulse(Rigidbody& body, const Vec3& impulse);
    bool BodySleeping(const Rigidbody& body) const;
    void BodyWakeUp(Rigidbody& body);

    std::unique_ptr<PhysicsBackend> _backend;
};

// The physics of the world `component` lives in, or null (outside a world, or in a
// world without a PhysicsWorld, which is logged once per world).
PhysicsWorld* PhysicsWorldFor(const Component& component);

} // namespace engine
