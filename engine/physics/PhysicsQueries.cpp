// Raycasts and box overlaps against the collider proxies.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Returns null for bodies, parked records, query objects and objects without a user pointer. The
// tag has to be checked before the cast, since only a Collider tag sits at the head of a
// ColliderRecord.
const ColliderRecord* ColliderOf(const btCollisionObject* obj) {
    auto* tag = static_cast<const ProxyTag*>(obj->getUserPointer());
    return tag && tag->kind == EProxyKind::Collider ? static_cast<const ColliderRecord*>(tag) : nullptr;
}

// Rays are tested against the shapes exactly, in closed form: far cheaper than
// Bullet's general convex cast, and a ray starting inside a shape ignores it.
struct ShapeRay {
    // The unit length lets the functions below return t directly as a world distance and drop the
    // squared length of dir from their quadratics.
    btVector3 from, dir; // dir has unit length
    float maxT;
};

// Distance along the ray to the surface (or a negative number), and the normal there.
float RayBox(const ShapeRay& ray, const btTransform& pose, const Vec3& half, btVector3& normal) {
    // Slab test: each pair of faces limits the ray to an interval of t, and the ray hits the box
    // where all three intervals overlap. The entry is the latest of the three starts, the exit the
    // earliest of the ends.
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 o = (ray.from - pose.getOrigin()) * basis; // into the box's axes
    const btVector3 d = ray.dir * basis;
    float tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        const float h = half[i];
        // Parallel to this pair of faces: dividing would blow up, and the ray is either outside
        // the slab for good or not limited by it.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h || o[i] > h) return -1;
            continue;
        }
        const float inv = 1.0f / d[i];
        // With h = 1, o = -3 and d = 1 this gives t0 = 2 and t1 = 4, entering through the negative
        // face. With o = 3 and d = -1 the values come out as 4 and 2, and the swap marks the
        // positive face as the entry.
        float t0 = (-h - o[i]) * inv, t1 = (h - o[i]) * inv;
        float s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return -1;
    }
    // A box wholly behind the ray has a negative tNear as well and is dropped here.
    if (axis < 0 || tNear < 0) return -1; // parallel everywhere, or starting inside
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    normal = basis * local;
    return tNear;
}

float RaySphere(const ShapeRay& ray, const btVector3& center, float r, btVector3& normal) {
    const btVector3 oc = ray.from - center;
    // Positive outside the sphere, zero on its surface. Solving t * t + 2 * b * t + c = 0 gives
    // the crossings.
    const float c = oc.length2() - r * r;
    if (c <= 0) return -1; // starting inside
    const float b = oc.dot(ray.dir);
    const float h = b * b - c;
    // From outside, b > 0 means the ray heads away from the centre, and h < 0 that its line passes
    // the sphere by.
    if (b > 0 || h < 0) return -1;
    // The smaller root is the near side. A centre 5 ahead with r = 1 gives c = 24, b = -5, h = 1
    // and t = 4.
    const float t = -b - std::sqrt(h);
    normal = (ray.from + ray.dir * t - center) / r;
    return t;
}

// Tests the side first, as an infinite cylinder cut to the segment, and falls back to the two end
// spheres. The capsule lies wholly within that cylinder, so a valid entry through the side is the
// first contact and the ends need no look.
float RayCapsule(const ShapeRay& ray, const btTransform& pose, const Vec3& dims, btVector3& normal) {
    const float r = dims.x;
    btVector3 axis(0, 0, 0);
    axis[std::clamp(int(dims.z), 0, 2)] = 1;
    axis = pose.getBasis() * axis;
    const float halfSegment = std::max(dims.y * 0.5f - r, 0.0f);
    const btVector3 pa = pose.getOrigin() - axis * halfSegment;
    const btVector3 ba = axis * (2 * halfSegment);
    auto closestOnSegment = [&](const btVector3& p) {
        const float len2 = ba.length2();
        const float t = len2 > 0 ? std::clamp((p - pa).dot(ba) / len2, 0.0f, 1.0f) : 0.0f;
        return pa + ba * t;
    };
    if ((ray.from - closestOnSegment(ray.from)).length2() <= r * r) return -1; // starting inside
    float best = -1;
    const float baba = ba.length2();
    if (baba > 0) {
        const btVector3 oa = ray.from - pa;
        const float bard = ba.dot(ray.dir), baoa = ba.dot(oa), rdoa = ray.dir.dot(oa), oaoa = oa.length2();
        const float a = baba - bard * bard;
        // Near zero when the ray runs along the axis; from outside it can then meet only an end
        // cap.
        if (a > 1e-9f) {
            const float b = baba * rdoa - baoa * bard;
            const float c = baba * oaoa - baoa * baoa - r * r * baba;
            const float h = b * b - a * c;
            if (h >= 0) {
                const float t = (-b - std::sqrt(h)) / a;
                // Position of the hit along the axis, scaled by the segment's length: for a
                // segment of length 2 it runs from 0 to baba = 4. Outside that range the hit lies
                // beyond the side, and the caps decide.
                const float y = baoa + t * bard;
                if (t >= 0 && y > 0 && y < baba) best = t;
            }
        }
    }
    if (best < 0) {
        btVector3 n;
        for (const btVector3& end : {pa, pa + ba}) {
            const float t = RaySphere(ray, end, r, n);
            if (t >= 0 && (best < 0 || t < best)) best = t;
        }
    }
    if (best < 0) return -1;
    const btVector3 p = ray.from + ray.dir * best;
    // The nearest point of the segment gives the right normal on the side and on the caps alike.
    normal = (p - closestOnSegment(p)).normalized();
    return best;
}

// Gathers the nearest hit while the broadphase hands over the leaves the ray crosses. They don't
// come sorted by distance, so process keeps returning true and compares each hit with the best so
// far.
struct ClosestShapeRay : btBroadphaseRayCallback {
    ShapeRay ray;
    LayerMask mask;
    bool includeTriggers;
    const ColliderRecord* best = nullptr;
    float bestT = 0;
    btVector3 bestNormal{0, 1, 0};

    ClosestShapeRay(const ShapeRay& r, LayerMask m, bool triggers) : ray(r), mask(m), includeTriggers(triggers) {
        for (int i = 0; i < 3; ++i) {
            // Bullet's tree walk reads these inverses, signs and m_lambda_max from the callback,
            // so they must be set before rayTest. A zero component gets a huge value in place of a
            // division by zero.
            m_rayDirectionInverse[i] = ray.dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / ray.dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = ray.maxT;
        bestT = ray.maxT;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const ColliderRecord* rec = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!rec || !(LayerBit(rec->layer) & mask) || (!includeTriggers && rec->isTrigger)) return true;
        const btTransform& pose = rec->proxy.getWorldTransform();
        btVector3 normal;
        float t = -1;
        switch (rec->collider->Shape()) {
        case EColliderShape::Box: t = RayBox(ray, pose, rec->dims, normal); break;
        case EColliderShape::Sphere: t = RaySphere(ray, pose.getOrigin(), rec->dims.x, normal); break;
        case EColliderShape::Capsule: t = RayCapsule(ray, pose, rec->dims, normal); break;
        }
        // Ties go to the earlier collider, so equal distances resolve the same way every run.
        if (t >= 0 && t <= ray.maxT && (!best || t < bestT || (t == bestT && rec->id < best->id))) {
            best = rec;
            bestT = t;
            bestNormal = normal;
        }
        return true;
    }
};

// The broadphase offers proxies whose bounds meet the query's; only those that pass the exact test
// are kept. Triggers are not filtered out.
struct OverlapCandidates : btBroadphaseAabbCallback {
    PhysicsBackend* backend = nullptr;
    btCollisionObject* query = nullptr;
    Vec3 half{0};
    LayerMask mask = kAllLayers;
    std::vector<const ColliderRecord*> hits;
    bool process(const btBroadphaseProxy* proxy) override {
        const ColliderRecord* rec = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (rec && (LayerBit(rec->layer) & mask) && backend->Overlaps(*query, EColliderShape::Box, half, *rec))
            hits.push_back(rec);
        return true;
    }
};

// Tags the temporary query object as something other than a collider or body.
ProxyTag gQueryTag{EProxyKind::Query};

} // namespace

// A distance from `from` that reaches past everything in the broadphase: to the centre of its
// bounds, plus half their diagonal, plus 1 to spare. For bounds from -10 to 10 on each axis and a
// start 30 from the centre, that is about 30 + 17.3 + 1 = 48.3.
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
    // The comparisons are written negated so that NaN lengths and distances are turned away too.
    if (!(len > 1e-8f) || !(maxDistance > 0) || layerMask == 0) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(direction / len);
    // "Unlimited" stops where the world ends: a huge ray would cost float precision.
    _backend->InsertPendingProxies();
    // Must follow the insertion of pending proxies, which can widen the bounds that RayReach
    // measures.
    const float dist = std::min(maxDistance, _backend->RayReach(from));
    ClosestShapeRay cb({from, dir, dist}, layerMask, includeTriggers);
    _backend->broadphase.rayTest(from, from + dir * dist, cb);
    if (!cb.best) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBt(from + dir * cb.bestT);
    hit.normal = FromBt(cb.bestNormal);
    hit.distance = cb.bestT;
    hit.collider = cb.best->collider;
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                                LayerMask layerMask) {
    std::vector<Collider*> out;
    OverlapBox(center, halfExtents, rotation, layerMask, out);
    return out;
}

// `out` is emptied even when the mask is empty, and keeps its capacity, so a caller that reuses
// one vector avoids most allocations.
void PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask layerMask,
                              std::vector<Collider*>& out) {
    out.clear();
    if (layerMask == 0) return;
    _backend->InsertPendingProxies();
    // Negative extents are mirrored and flat ones given a little thickness, so the box has volume
    // on every axis.
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3{1e-4f});
    btBoxShape box(ToBt(half));
    // Keeps Bullet's collision margin within a thin box: a smallest half extent of 0.02 gets 0.01,
    // while one of 1 gets the full 0.04.
    box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    // Never added to the world; it only carries the shape and pose into the tests, and both live
    // on the stack until the query is done.
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(btTransform(ToBt(glm::normalize(rotation)), ToBt(center)));
    query.setUserPointer(&gQueryTag);
    OverlapCandidates cb;
    cb.backend = _backend.get();
    cb.query = &query;
    cb.half = half;
    cb.mask = layerMask;
    btVector3 mn, mx;
    box.getAabb(query.getWorldTransform(), mn, mx);
    _backend->broadphase.aabbTest(mn, mx, cb);
    // The tree's visiting order depends on how it was built, so hits are put into registration
    // order. That also brings equal entries together, which std::unique needs.
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto* a, auto* b) { return a->id < b->id; });
    cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end()), cb.hits.end());
    out.reserve(cb.hits.size());
    for (const ColliderRecord* rec : cb.hits) out.push_back(rec->collider);
}

} // namespace engine
