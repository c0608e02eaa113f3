#pragma once
// The real camera the renderer draws from. Its pose is usually driven by the
// camera brain from the live virtual camera; without one it stays where placed.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
};

class Camera : public Component {
public:
    float fieldOfView = 50.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 400.0f;

    void DescribeFields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The renderer keeps this in step with the drawable size, in pixels.
    void SetViewportSize(IVec2 pixels) { _viewport = pixels; }
    IVec2 ViewportSize() const { return _viewport; }
    float Aspect() const { return _viewport.y > 0 ? float(_viewport.x) / float(_viewport.y) : 1.0f; }

    // World to view: the camera looks along its node's +Z with +Y up (left-handed).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // Screen points are pixels with the origin at the top left, y down; z of the
    // result is the distance along the view axis (negative: behind the camera).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Ray ScreenPointToRay(const Vec2& pixel) const;

private:
    IVec2 _viewport{540, 960};
};

} // namespace engine
