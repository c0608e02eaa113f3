#pragma once
// A camera pose and lens: what a virtual camera asks for and what a blend mixes.
#include "engine/core/Math.h"

namespace engine {

struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 50.0f;
};

// Linear in position and lens, spherical in rotation.
inline CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
    return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

} // namespace engine
