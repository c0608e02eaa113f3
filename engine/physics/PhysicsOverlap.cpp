// Overlap tests between collider shapes, in closed form where that is simple
// (box, sphere, capsule against sphere); the rest goes to Bullet's narrow phase.
// Touching is not overlapping: every test is strict.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// Slack taken off every radius sum and extent sum below, so shapes resting exactly against each
// other don't flip into an overlap through rounding.
constexpr float kEps = 1e-5f;

// Separating axis test for two oriented boxes given by pose and half extents. They overlap unless
// some axis keeps their projections apart, and the only candidates are the three face normals of
// each box and the nine cross products of their edges, 15 in all.
bool BoxBox(const btTransform& pa, const Vec3& ha, const btTransform& pb, const Vec3& hb) {
    const btMatrix3x3& A = pa.getBasis();
    const btMatrix3x3& B = pb.getBasis();
    btVector3 a[3] = {A.getColumn(0), A.getColumn(1), A.getColumn(2)};
    btVector3 b[3] = {B.getColumn(0), B.getColumn(1), B.getColumn(2)};
    const btVector3 d = pb.getOrigin() - pa.getOrigin();
    auto separated = [&](const btVector3& axis) {
        const float len2 = axis.length2();
        // A zero axis would make both sides of the comparison below 0, and 0 >= 0 would wrongly
        // report the boxes as separated.
        if (len2 < 1e-10f) return false; // parallel edges: covered by the face axes
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ha[i] * std::fabs(a[i].dot(axis));
            rb += hb[i] * std::fabs(b[i].dot(axis));
        }
        // The axis is not normalised, so the slack is scaled by its length like the other terms.
        // Two boxes of half extent 0.5 with centres 1 apart give 1 >= 0.99999 and are separated;
        // at 0.9 apart this axis no longer separates them.
        return std::fabs(d.dot(axis)) >= ra + rb - kEps * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a[i]) || separated(b[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(a[i].cross(b[j]))) return false;
    return true;
}

btVector3 ClosestOnBox(const btTransform& pose, const Vec3& half, const btVector3& p) {
    const btMatrix3x3& basis = pose.getBasis();
    // A vector times a matrix multiplies by the transpose, which for a rotation is the inverse, so
    // this brings the point into the box's axes. A point inside the box is left as it is by the
    // clamp, and its distance then comes out as about zero.
    btVector3 local = (p - pose.getOrigin()) * basis;
    for (int i = 0; i < 3; ++i) local[i] = std::clamp(local[i], -half[i], half[i]);
    return pose.getOrigin() + basis * local;
}

// The capsule's core segment.
void Segment(const btTransform& pose, const Vec3& dims, btVector3& p0, btVector3& p1) {
    btVector3 axis(0, 0, 0);
    // dims.z carries the index of the capsule's long axis as a float; the clamp keeps it a valid
    // index.
    axis[std::clamp(int(dims.z), 0, 2)] = 1;
    axis = pose.getBasis() * axis;
    // dims.y is the full height, caps included, and dims.x the radius: height 2 and radius 0.5
    // leave a half segment of 0.5. A height below the diameter gives 0, and the capsule acts as a
    // sphere.
    const float half = std::max(dims.y * 0.5f - dims.x, 0.0f);
    p0 = pose.getOrigin() - axis * half;
    p1 = pose.getOrigin() + axis * half;
}

float DistanceToSegment2(const btVector3& p, const btVector3& s0, const btVector3& s1) {
    const btVector3 ab = s1 - s0;
    const float len2 = ab.length2();
    // A segment of no length would divide by zero; t = 0 then measures to its single point.
    const float t = len2 > 0 ? std::clamp((p - s0).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (s0 + ab * t)).length2();
}

// Sphere (centre, radius) against any shape; -1 when not handled here.
int SphereAgainst(const btVector3& c, float r, const ColliderRecord& o) {
    const btTransform& pose = o.proxy.getWorldTransform();
    switch (o.collider->Shape()) {
    case EColliderShape::Sphere: {
        const float rr = r + o.dims.x - kEps;
        // The comparison turns into 0 or 1, which keeps a plain miss apart from the -1 that sends
        // the caller to Bullet.
        return (c - pose.getOrigin()).length2() < rr * rr;
    }
    case EColliderShape::Box: {
        const float rr = r - kEps;
        return (c - ClosestOnBox(pose, o.dims, c)).length2() < rr * rr;
    }
    case EColliderShape::Capsule: {
        btVector3 s0, s1;
        Segment(pose, o.dims, s0, s1);
        const float rr = r + o.dims.x - kEps;
        return DistanceToSegment2(c, s0, s1) < rr * rr;
    }
    }
    return -1;
}

struct PairTest : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports near misses within its margin; only overlaps count.
        if (cp.getDistance() < 0) hit = true;
        return 0;
    }
};

} // namespace

// Tries the closed forms first: a sphere on either side, then box against box. What remains, a
// capsule against a capsule or a box, leaves result at -1 and goes to Bullet, which reads the
// shape attached to `a` and not dimsA, so the two must describe the same size.
bool PhysicsBackend::Overlaps(btCollisionObject& a, EColliderShape shapeA, const Vec3& dimsA, const ColliderRecord& b) {
    const btTransform& pa = a.getWorldTransform();
    int result = -1;
    if (shapeA == EColliderShape::Sphere) {
        result = SphereAgainst(pa.getOrigin(), dimsA.x, b);
    } else if (b.collider->Shape() == EColliderShape::Sphere) {
        // Overlap is symmetric, so the sphere of `b` is tested against the shape of `a`, with the
        // same formulas as SphereAgainst.
        const btVector3 c = b.proxy.getWorldTransform().getOrigin();
        const float r = b.dims.x;
        if (shapeA == EColliderShape::Box) {
            const float rr = r - kEps;
            result = (c - ClosestOnBox(pa, dimsA, c)).length2() < rr * rr;
        } else {
            btVector3 s0, s1;
            Segment(pa, dimsA, s0, s1);
            const float rr = r + dimsA.x - kEps;
            result = DistanceToSegment2(c, s0, s1) < rr * rr;
        }
    } else if (shapeA == EColliderShape::Box && b.collider->Shape() == EColliderShape::Box) {
        result = BoxBox(pa, dimsA, b.proxy.getWorldTransform(), b.dims);
    }
    if (result >= 0) return result == 1;
    PairTest test;
    world.contactPairTest(&a, const_cast<btCollisionObject*>(&b.proxy), test);
    return test.hit;
}

} // namespace engine
