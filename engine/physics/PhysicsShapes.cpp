// Collider shapes at world scale. Shapes are rebuilt only when their world-scale
// parameters change (size, centre, node scale), never just because a node moved.
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Degenerate sizes still make a valid (tiny) shape rather than a Bullet assert.
constexpr float kMinExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;
} // namespace

Vec3 ShapeDims(const Collider& c, const Vec3& lossyScale) {
    const Vec3 s = glm::abs(lossyScale);
    switch (c.Shape()) {
    case EColliderShape::Box: {
        const Vec3 half = glm::abs(static_cast<const BoxCollider&>(c).Size() * s) * 0.5f;
        return glm::max(half, Vec3{kMinExtent});
    }
    case EColliderShape::Sphere: {
        const float r = std::fabs(static_cast<const SphereCollider&>(c).Radius()) * std::max({s.x, s.y, s.z});
        return {std::max(r, kMinExtent), 0, 0};
    }
    case EColliderShape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        const int axis = std::clamp(int(cap.Direction()), 0, 2);
        const float axisScale = s[axis];
        const float radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = std::max(std::fabs(cap.Radius()) * radiusScale, kMinExtent);
        const float h = std::max(std::fabs(cap.Height()) * axisScale, 2 * r);
        return {r, h, float(axis)};
    }
    }
    return Vec3{kMinExtent};
}

std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vec3& dims) {
    switch (c.Shape()) {
    case EColliderShape::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(dims));
        // The margin lies inside a box's extents; keep it smaller than thin boxes.
        const float minHalf = std::min({dims.x, dims.y, dims.z});
        box->setMargin(std::min(kDefaultMargin, minHalf * 0.5f));
        return box;
    }
    case EColliderShape::Sphere:
        return std::make_unique<btSphereShape>(dims.x);
    case EColliderShape::Capsule: {
        const float cylinder = std::max(dims.y - 2 * dims.x, 0.0f);
        switch (int(dims.z)) {
        case 0: return std::make_unique<btCapsuleShapeX>(dims.x, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(dims.x, cylinder);
        default: return std::make_unique<btCapsuleShape>(dims.x, cylinder);
        }
    }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

btTransform NodePose(const Node& n) { return btTransform(ToBt(n.Rotation()), ToBt(n.Position())); }

btTransform ColliderWorldPose(const Collider& c) {
    const Node& n = c.GetNode();
    return btTransform(ToBt(n.Rotation()), ToBt(n.TransformPoint(c.Center())));
}

} // namespace engine
