// One physics step: nodes into Bullet, simulate, dynamic bodies back to nodes.
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr int kTopDownToLeaves = 8;

bool NearlySame(const btTransform& a, const btTransform& b) {
    constexpr float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < eps;
}
} // namespace

void PhysicsBackend::SyncBodyFromNode(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    Node& node = rb.GetNode();
    if (rb._hasMovePosition || rb._hasMoveRotation) {
        const Vec3 p = rb._hasMovePosition ? rb._movePosition : node.Position();
        const Quat r = rb._hasMoveRotation ? rb._moveRotation : node.Rotation();
        rb._hasMovePosition = rb._hasMoveRotation = false;
        // A move to where the body already is changes nothing: it must not
        // wake a body at rest (a car held on the ground every frame).
        if (p != node.Position() || r != node.Rotation()) node.SetPose(p, r);
    }
    // Out of Bullet (nothing solid): nothing reads its pose until it joins
    // again, and joining reads the node. Items riding in trunks are many.
    if (rec.kinematic && !rec.inWorld) return;
    if (node.TransformVersion() == rec.seenVersion) return;
    rec.seenVersion = node.TransformVersion();
    const btTransform pose = NodePose(node);
    if (rec.kinematic) {
        rec.target.pose = pose; // Bullet moves the body there during the step
        // Asleep, Bullet would not read the target. What rests on it sleeps
        // too, and a move that leaves it behind at once (a jump) would end
        // their contact before Bullet's own wake-up saw it: wake it here.
        if (rec.body->getActivationState() == ISLAND_SLEEPING) WakeAround(*rec.body);
        rec.body->activate(true);
        return;
    }
    // Someone placed the node: the body jumps there and keeps its velocity.
    btRigidBody& b = *rec.body;
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    rec.written = pose;
    b.activate(true);
}

bool PhysicsBackend::SyncCollider(ColliderRecord& rec, bool force) {
    Collider& c = *rec.collider;
    Node& node = c.GetNode();
    const uint32_t version = node.TransformVersion();
    const int layer = node.Layer();
    if (!force && !rec.shapeDirty && version == rec.transformVersion && layer == rec.layer) return false;
    const bool inWorld = rec.proxy.getBroadphaseHandle() != nullptr;
    const bool layerChanged = layer != rec.layer;
    const bool wasDirty = rec.shapeDirty || force;
    rec.transformVersion = version;
    rec.layer = layer;
    rec.shapeDirty = false;
    bool rebuildBody = rec.inCompound && layerChanged;
    bool readd = inWorld && layerChanged;

    const Vec3 dims = ShapeDims(c, node.LossyScale());
    if (!rec.shape || rec.shapeKind != c.Shape() || dims != rec.dims) {
        if (inWorld) readd = true;
        if (readd) RemoveProxy(rec);
        rec.shape = BuildShape(c, dims);
        rec.shapeKind = c.Shape();
        rec.shape->setUserPointer(&rec);
        rec.proxy.setCollisionShape(rec.shape.get());
        rec.dims = dims;
        if (rec.inCompound) rebuildBody = true;
    } else if (readd) {
        RemoveProxy(rec);
    }

    const btTransform pose = ColliderWorldPose(c);
    // Placed again exactly where it was (a figure standing still whose node is
    // set every frame): nothing to refit, and no contact of it can have changed.
    if (!wasDirty && !readd && !rebuildBody && !rec.inCompound && inWorld && pose == rec.proxy.getWorldTransform())
        return false;
    const bool staticMoved = !readd && inWorld && rec.IsStaticSolid() && !NearlySame(pose, rec.proxy.getWorldTransform());
    if (staticMoved) WakeAround(rec.proxy);
    rec.proxy.setWorldTransform(pose);
    if (readd) AddProxy(rec);
    else if (inWorld) UpdateProxyBounds(rec);
    if (staticMoved) WakeAround(rec.proxy);

    if (rec.body && rec.inCompound && !rebuildBody && (wasDirty || &node != &rec.body->rb->GetNode())) {
        // A child collider may move relative to its body (animation, tween).
        const btTransform local = NodePose(rec.body->rb->GetNode()).inverse() * pose;
        if (rec.body->directChild == &rec) {
            // Bullet holds the shape itself: a centre moved off the node needs the compound back.
            if (!IsDirectChild(rec, *rec.body)) rebuildBody = true;
        } else if (!NearlySame(local, rec.childLocal)) {
            btCompoundShape& compound = rec.body->compound;
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                if (compound.getChildShape(i) == rec.shape.get()) {
                    compound.updateChildTransform(i, local, true);
                    break;
                }
            rec.childLocal = local;
            if (rec.body->inWorld) world.updateSingleAabb(rec.body->body.get());
            rec.body->body->activate(true);
        }
    }
    if (rebuildBody) RebuildBody(*rec.body);
    MarkMoved(rec);
    return true;
}

void PhysicsBackend::WriteBack(BodyRecord& rec) {
    const btTransform& t = rec.body->getWorldTransform();
    if (t.getOrigin() == rec.written.getOrigin() && t.getBasis() == rec.written.getBasis()) return;
    rec.written = t;
    Node& node = rec.rb->GetNode();
    node.SetPose(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    rec.seenVersion = node.TransformVersion();
}

void PhysicsBackend::SyncAll() {
    for (size_t i = 0; i < bodies.size(); ++i) SyncBodyFromNode(*bodies[i]);
    colliders.Compact();
    const auto& list = colliders.Items();
    for (size_t i = 0; i < list.size(); ++i) SyncCollider(*list[i], false);
    InsertPendingProxies();
}

void PhysicsBackend::KeepSleepDelay(BodyRecord& rec, float dt) {
    btRigidBody& b = *rec.body;
    // Still means far stiller than the physics' own sleeping thresholds.
    constexpr float kStill = 0.05f;
    if (!rec.inWorld || b.getActivationState() != ACTIVE_TAG || b.getLinearVelocity().length2() > kStill * kStill ||
        b.getAngularVelocity().length2() > kStill * kStill) {
        rec.restTime = 0;
        return;
    }
    rec.restTime += dt;
    // Past the physics' own delay: it goes to sleep at the next step.
    if (rec.restTime >= rec.rb->_sleepDelay) b.setDeactivationTime(gDeactivationTime + dt);
}

void PhysicsBackend::Step(float dt) {
    if (!(dt > 0)) return;
    SyncAll();
    // Trees grown one insert at a time (a level being built) answer queries slowly.
    if (addedSinceOptimize > 256) {
        // Top-down splits all the way but the last few leaves: Bullet's own
        // rebuild pairs up the last 128 leaves of every branch bottom-up, at
        // a cost that grows with the cube of their number, for little better a tree.
        for (btDbvt& set : broadphase.m_sets) set.optimizeTopDown(kTopDownToLeaves);
        addedSinceOptimize = 0;
    }
    // One fixed step of exactly dt, no interpolation: same inputs, same results.
    world.stepSimulation(dt, 0, dt);
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = *bodies[i];
        if (b.kinematic) continue;
        if (b.rb->_sleepDelay > 0) KeepSleepDelay(b, dt);
        const uint32_t before = b.seenVersion;
        WriteBack(b);
        if (b.seenVersion == before) continue;
        for (ColliderRecord* c : b.colliders) SyncCollider(*c, false);
    }
    FindTriggerContacts();
    DeliverTriggerEvents();
}

} // namespace engine
