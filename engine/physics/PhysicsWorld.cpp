/*
 * Passes the public physics calls, and the private ones made by colliders and rigid bodies, to a
 * single PhysicsBackend that holds the Bullet world, the bodies, the colliders and the trigger
 * pairs. Components carry a pointer to their backend record; while it is null they are not
 * simulated, and calls here do nothing or answer from the values stored on the component. Changes
 * that can disturb a resting body also wake it, since Bullet leaves sleeping bodies out of the
 * simulation. The lookup at the end is how a component finds the physics of its world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : _backend(std::make_unique<PhysicsBackend>(*this)) {}

// Delegates first, so the backend exists before ApplySettings reaches through it.
PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : PhysicsWorld() { ApplySettings(settings); }

// Defaulted here, where PhysicsBackend is a complete type; unique_ptr could not delete it from the
// header's forward declaration.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    SetGravity(settings.gravity);
    SetMatrix(settings.Matrix());
}

const LayerCollisionMatrix& PhysicsWorld::Matrix() const { return _backend->matrix; }

void PhysicsWorld::SetMatrix(const LayerCollisionMatrix& matrix) {
    // An equal matrix spares re-adding the bodies and retesting the triggers.
    if (matrix == _backend->matrix) return;
    _backend->matrix = matrix;
    _backend->ReaddAllBodies();
    _backend->retestAllTriggers = true; // every contact may have come or gone
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    // Edits a copy: changing the backend's matrix in place would make SetMatrix see no difference
    // and return early.
    LayerCollisionMatrix m = _backend->matrix;
    m.Set(layerA, layerB, collide);
    SetMatrix(m);
}

Vec3 PhysicsWorld::Gravity() const { return FromBt(_backend->gravity); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _backend->gravity = ToBt(gravity);
    _backend->world.setGravity(_backend->gravity);
    // Bullet's own world call passes over sleeping bodies, so each dynamic body that uses gravity
    // gets the new value here and is woken to feel it. This happens even when the value is
    // unchanged.
    for (auto& b : _backend->bodies)
        if (!b->kinematic && b->rb->UseGravity()) {
            b->body->setGravity(_backend->gravity);
            b->body->activate(true);
        }
}

void PhysicsWorld::FixedStep(World& world) { Step(world.GetTime().FixedDeltaTime()); }

void PhysicsWorld::Step(float dt) { _backend->Step(dt); }

void PhysicsWorld::SyncTransforms() { _backend->SyncAll(); }

size_t PhysicsWorld::ColliderCount() const { return _backend->colliders.Count(); }
size_t PhysicsWorld::BodyCount() const { return _backend->bodies.size(); }
size_t PhysicsWorld::TriggerContactCount() const { return _backend->pairs.size(); }
size_t PhysicsWorld::AwakeBodyCount() const {
    size_t n = 0;
    for (const auto& b : _backend->bodies)
        if (b->inWorld && b->body->isActive()) ++n;
    return n;
}

void PhysicsWorld::AddCollider(Collider& c) { _backend->AddCollider(c); }
void PhysicsWorld::RemoveCollider(Collider& c, bool deliverExits) { _backend->RemoveCollider(c, deliverExits); }
void PhysicsWorld::ReleaseParked(Collider& c) { _backend->ReleaseParked(c); }
void PhysicsWorld::ColliderChanged(Collider& c) { _backend->ColliderChanged(c); }
void PhysicsWorld::ColliderShapeChanged(Collider& c) {
    if (c._record) {
        // Marked before the sync, which runs at once instead of waiting for the next step.
        c._record->shapeDirty = true;
        _backend->SyncCollider(*c._record, true);
    }
}
void PhysicsWorld::AddBody(Rigidbody& rb) { _backend->AddBody(rb); }
void PhysicsWorld::RemoveBody(Rigidbody& rb) { _backend->RemoveBody(rb); }
void PhysicsWorld::BodyChanged(Rigidbody& rb) { _backend->BodyChanged(rb); }

void PhysicsWorld::BodyGravityChanged(Rigidbody& rb) {
    BodyRecord* rec = rb._record;
    if (!rec) return;
    if (rec->kinematic) {
        _backend->BodyChanged(rb);
        return;
    }
    // Only the pull changes: the body stays in the simulation with its
    // contacts, rather than leaving and joining again.
    _backend->ApplyGravity(*rec);
    // Without this a sleeping body whose gravity was just turned on would stay hanging where it
    // is.
    rec->body->activate(true);
}

// A null pointer leaves that part of the velocity as it is. Without a record, or on a kinematic
// body, nothing reaches Bullet.
void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vec3* linear, const Vec3* angular) {
    BodyRecord* rec = rb._record;
    if (!rec || rec->kinematic) return;
    // A body at rest told to stay at rest sleeps on, or keeps counting down to
    // its sleep (a car held still every frame): a wake-up would start the count again.
    btRigidBody& b = *rec->body;
    const bool atRest = b.getActivationState() == ISLAND_SLEEPING ||
                        (b.getLinearVelocity().isZero() && b.getAngularVelocity().isZero());
    // The comparison with zero is exact. A resting body given linear {0, 0, 0} and no angular
    // value stays asleep; given {0, 3, 0} it wakes.
    const bool stays = atRest && (!linear || *linear == Vec3{0, 0, 0}) && (!angular || *angular == Vec3{0, 0, 0});
    if (linear) b.setLinearVelocity(ToBt(*linear));
    if (angular) b.setAngularVelocity(ToBt(*angular));
    if (!stays) b.activate(true);
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    return rb._record ? FromBt(rb._record->body->getLinearVelocity()) : rb._velocity;
}

Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    return rb._record ? FromBt(rb._record->body->getAngularVelocity()) : rb._angularVelocity;
}

void PhysicsWorld::BodyImpulse(Rigidbody& rb, const Vec3& impulse) {
    BodyRecord* rec = rb._record;
    if (!rec || rec->kinematic) return;
    // Acts through the centre of mass, so it changes linear velocity at once and adds no spin.
    rec->body->applyCentralImpulse(ToBt(impulse));
    rec->body->activate(true);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    return rb._record && !rb._record->kinematic && rb._record->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::BodyWakeUp(Rigidbody& rb) {
    if (rb._record && !rb._record->kinematic) rb._record->body->activate(true);
}

PhysicsWorld* PhysicsWorldFor(const Component& component) {
    World* world = component.TryGetWorld();
    if (!world) return nullptr;
    // Looked up on each call and before the log check, so a PhysicsWorld added later is found even
    // in a world already reported.
    if (auto* physics = world->FindSystem<PhysicsWorld>()) return physics;
    const Node& node = component.GetNode();
    // Once per world: a scene full of colliders should not flood the log.
    static std::vector<const World*> reported;
    if (std::find(reported.begin(), reported.end(), world) != reported.end()) return nullptr;
    reported.push_back(world);
    std::string message = "\"";
    message += node.Path();
    message += "\" has a collider or rigid body but its world has no PhysicsWorld; physics is off in this world. "
               "Add it with world.AddSystem(std::make_unique<PhysicsWorld>(), system_order::Physics)";
    Log::Error(message, &node);
    return nullptr;
}

} // namespace engine
