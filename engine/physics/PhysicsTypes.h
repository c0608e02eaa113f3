#pragma once
// Small value types shared by the physics API: layer masks and query results.
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider;

// Bit i selects physics layer i (Node::Layer()).
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (LayerMask(1) << layer) : 0u; }

// A ray length that means "as far as there is anything to hit".
inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0}; // unit length, facing the ray's origin
    float distance = 0;   // from the ray's origin to `point`
    Collider* collider = nullptr;
};

// Which axes a dynamic body may not move or turn along (world axes). Values
// follow the usual editor numbering so authored numbers keep their meaning.
enum class ERigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr ERigidbodyConstraints operator|(ERigidbodyConstraints a, ERigidbodyConstraints b) {
    return ERigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr ERigidbodyConstraints operator&(ERigidbodyConstraints a, ERigidbodyConstraints b) {
    return ERigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr ERigidbodyConstraints operator~(ERigidbodyConstraints a) {
    return ERigidbodyConstraints(~uint32_t(a) & uint32_t(ERigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(ERigidbodyConstraints value, ERigidbodyConstraints bits) {
    return (uint32_t(value) & uint32_t(bits)) != 0;
}

// Axis a capsule's length runs along, in the collider node's local space.
enum class ECapsuleDirection : int32_t { X = 0, Y = 1, Z = 2 };

} // namespace engine

// Content spells these by name (or number).
#include "engine/content/FieldVisitor.h"

template <> struct engine::EnumInfo<engine::ERigidbodyConstraints> {
    static constexpr const char* names[] = {"None",           "FreezePositionX", "FreezePositionY",
                                            "FreezePositionZ", "FreezeRotationX", "FreezeRotationY",
                                            "FreezeRotationZ", "FreezePosition",  "FreezeRotation",
                                            "FreezeAll"};
    static constexpr int32_t values[] = {0, 2, 4, 8, 16, 32, 64, 14, 112, 126};
};

template <> struct engine::EnumInfo<engine::ECapsuleDirection> {
    static constexpr const char* names[] = {"X", "Y", "Z"};
    static constexpr int32_t values[] = {0, 1, 2};
};
