/*
 * Builds rotations and transforms and takes them apart again, with angles in degrees at the
 * interface and radians inside. Degenerate directions get a fallback instead of a division by
 * zero.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine::math {

Vec3 ToEuler(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    const Mat3 m = glm::mat3_cast(q);
    // Columns are the rotated axes; m[c][r].
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis and can't be
    // told apart. Roll is then set to 0 and yaw carries the whole turn: x 90, y 50, z 20 comes
    // back as 90, 30, 0.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return Vec3{x, y, z} * Rad2Deg;
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const float len = glm::length(forwardIn);
    if (len < 1e-6f) return Quat{1, 0, 0, 0};
    const Vec3 f = forwardIn / len;
    Vec3 r = glm::cross(upIn, f);
    // An up parallel to forward gives a zero cross product; Up replaces it, or Forward when f is
    // itself nearly vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? Up : Forward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    Mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float d = glm::dot(from, to);
    d = std::min(std::fabs(d), 1.0f);
    const float angle = 2.0f * std::acos(d) * Rad2Deg;
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    const float angle = std::acos(c) * Rad2Deg;
    // acos yields only 0 to 180, so the cross product supplies the sign: Forward to Right around
    // Up is +90.
    return glm::dot(axis, glm::cross(a, b)) < 0 ? -angle : angle;
}

Mat4 Trs(const Vec3& p, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}

} // namespace engine::math
