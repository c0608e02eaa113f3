#pragma once
// A scroll view: the content rect moves under the finger inside the viewport,
// keeps gliding after release and slows down exponentially, and never leaves
// the viewport uncovered (content shorter than the viewport stays at the top
// or left edge).
#include "engine/ui/PointerTarget.h"

namespace engine {

class ScrollRect : public PointerTarget {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr; // defaults to this node's rect
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second of gliding

    void DescribeFields(FieldVisitor& f) override;
    void Update() override;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;

    Vec2 Velocity() const { return _velocity; }
    bool IsDragging() const { return _dragging; }
    // Moves the content by `canvasDelta` (masked by the scroll axes), then clamps.
    void ScrollBy(Vec2 canvasDelta);

private:
    RectTransform* Viewport() const;
    // Canvas-unit correction that brings the content back inside the limits.
    Vec2 ClampOffset() const;

    Vec2 _velocity{0, 0};
    bool _dragging = false;
    Vec2 _frameDelta{0, 0}; // finger movement since the last Update
};

} // namespace engine
