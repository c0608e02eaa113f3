/*
 * Turns the camera node's pose and lens into matrices, and uses them to convert points between
 * world and screen. Enabling adds the camera to the world's brain, disabling removes it. The
 * matrices are rebuilt from the node and fields on each call, so nothing needs refreshing after a
 * change.
 */
#include "engine/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

void Camera::DescribeFields(FieldVisitor& f) {
    f("fieldOfView", fieldOfView);
    f("nearClip", nearClip);
    f("farClip", farClip);
}

void Camera::OnEnable() {
    if (auto* brain = GetWorld().FindSystem<CameraBrain>()) brain->Register(*this);
}

void Camera::OnDisable() {
    if (World* w = TryGetWorld())
        if (auto* brain = w->FindSystem<CameraBrain>()) brain->Unregister(*this);
}

Mat4 Camera::ViewMatrix() const {
    // Scale on the camera node must not squash the view.
    const Node& n = GetNode();
    return glm::inverse(math::Trs(n.Position(), n.Rotation(), Vec3{1, 1, 1}));
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * math::Deg2Rad, Aspect(), nearClip, farClip);
}

// A point behind the camera still gets x and y, mirrored by the negative w, so check z first. With
// a 540 by 960 viewport, ndc (0, 0) lands on pixel (270, 480).
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix() * view;
    if (std::fabs(clip.w) < 1e-6f) return {0, 0, view.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(_viewport.x), (0.5f - ndc.y * 0.5f) * float(_viewport.y), view.z};
}

// Unprojects the pixel at both ends of the depth range, -1 and 1, so the ray starts on the near
// plane, not at the camera.
Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
    const Vec2 ndc{pixel.x / float(std::max(1, _viewport.x)) * 2.0f - 1.0f,
                   1.0f - pixel.y / float(std::max(1, _viewport.y)) * 2.0f};
    const Mat4 inv = glm::inverse(ViewProjection());
    Vec4 nearP = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farP = inv * Vec4(ndc, 1.0f, 1.0f);
    nearP /= nearP.w;
    farP /= farP.w;
    return {Vec3(nearP), glm::normalize(Vec3(farP - nearP))};
}

} // namespace engine
