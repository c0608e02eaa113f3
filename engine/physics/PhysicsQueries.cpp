// Raycasts and box overlaps against the collider proxies.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

const ColliderRecord* ColliderOf(const btCollisionObject* obj) {
    auto* tag = static_cast<const ProxyTag*>(obj->getUserPointer());
    return tag && tag->kind == EProxyKind::Collider ? static_cast<const ColliderRecord*>(tag) : nullptr;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerMask mask;
    bool includeTriggers;
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, bool triggers)
        : ClosestRayResultCallback(from, to), mask(m), includeTriggers(triggers) {
        // Bullet's own group test would run with group 1 otherwise; ours replaces it.
        m_collisionFilterGroup = int(btBroadphaseProxy::AllFilter);
        m_collisionFilterMask = int(btBroadphaseProxy::AllFilter);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderRecord* rec = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return rec && (LayerBit(rec->layer) & mask) && (includeTriggers || !rec->isTrigger);
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    LayerMask mask = kAllLayers;
    std::vector<const ColliderRecord*> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderRecord* rec = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return rec && (LayerBit(rec->layer) & mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() >= 0) return 0; // touching within Bullet's margin is not overlapping
        const btCollisionObject* o = w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
        if (const ColliderRecord* rec = ColliderOf(o); rec && (hits.empty() || hits.back() != rec)) hits.push_back(rec);
        return 0;
    }
};

ProxyTag gQueryTag{EProxyKind::Query};

} // namespace

float PhysicsBackend::RayReach(const btVector3& from) const {
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    if (mn.x() > mx.x() || mn.y() > mx.y() || mn.z() > mx.z()) return 1.0f;
    const btVector3 center = (mn + mx) * 0.5f;
    return (from - center).length() + (mx - mn).length() * 0.5f + 1.0f;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask layerMask, bool includeTriggers) {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0) || layerMask == 0) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(direction / len);
    // "Unlimited" stops where the world ends: a huge ray would cost float precision.
    const float dist = std::min(maxDistance, _backend->RayReach(from));
    const btVector3 to = from + dir * dist;
    RayCallback cb(from, to, layerMask, includeTriggers);
    _backend->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    const ColliderRecord* rec = ColliderOf(cb.m_collisionObject);
    if (!rec) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBt(cb.m_hitPointWorld);
    btVector3 n = cb.m_hitNormalWorld;
    hit.normal = n.length2() > 0 ? FromBt(n.normalized()) : -direction / len;
    hit.distance = cb.m_closestHitFraction * dist;
    hit.collider = rec->collider;
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                                LayerMask layerMask) {
    std::vector<Collider*> out;
    OverlapBox(center, halfExtents, rotation, layerMask, out);
    return out;
}

void PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask layerMask,
                              std::vector<Collider*>& out) {
    out.clear();
    if (layerMask == 0) return;
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3{1e-4f});
    btBoxShape box(ToBt(half));
    box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(btTransform(ToBt(glm::normalize(rotation)), ToBt(center)));
    query.setUserPointer(&gQueryTag);
    OverlapCallback cb;
    cb.query = &query;
    cb.mask = layerMask;
    _backend->world.contactTest(&query, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto* a, auto* b) { return a->id < b->id; });
    cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end()), cb.hits.end());
    out.reserve(cb.hits.size());
    for (const ColliderRecord* rec : cb.hits) out.push_back(rec->collider);
}

} // namespace engine
