#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::DescribeFields(FieldVisitor& f) {
    f("content", content);
    f("viewport", viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("inertia", inertia);
    f("decelerationRate", decelerationRate);
}

RectTransform* ScrollRect::Viewport() const { return viewport ? viewport : GetRect(); }

Vec2 ScrollRect::ClampOffset() const {
    RectTransform* view = Viewport();
    if (!content || !view) return {0, 0};
    const UiRect c = content->CanvasRect(), v = view->CanvasRect();
    Vec2 fix{0, 0};
    // x: content wider than the view may not show a gap on either side; a
    // narrower one sits at the left edge.
    if (c.size.x <= v.size.x) fix.x = v.min.x - c.min.x;
    else if (c.min.x > v.min.x) fix.x = v.min.x - c.min.x;
    else if (c.Max().x < v.Max().x) fix.x = v.Max().x - c.Max().x;
    // y: the same, shorter content sitting at the top.
    if (c.size.y <= v.size.y) fix.y = v.Max().y - c.Max().y;
    else if (c.Max().y < v.Max().y) fix.y = v.Max().y - c.Max().y;
    else if (c.min.y > v.min.y) fix.y = v.min.y - c.min.y;
    return fix;
}

void ScrollRect::ScrollBy(Vec2 canvasDelta) {
    if (!content) return;
    if (!horizontal) canvasDelta.x = 0;
    if (!vertical) canvasDelta.y = 0;
    Vec2 parentScale{1, 1};
    if (RectTransform* p = content->ParentTransform()) parentScale = p->ToCanvas().scale;
    const auto toLocal = [&](Vec2 d) {
        return Vec2{parentScale.x != 0 ? d.x / parentScale.x : 0, parentScale.y != 0 ? d.y / parentScale.y : 0};
    };
    content->anchoredPosition += toLocal(canvasDelta);
    Vec2 fix = ClampOffset();
    if (!horizontal) fix.x = 0;
    if (!vertical) fix.y = 0;
    if (fix.x != 0) _velocity.x = 0;
    if (fix.y != 0) _velocity.y = 0;
    content->anchoredPosition += toLocal(fix);
}

void ScrollRect::OnBeginDrag(PointerEvent&) {
    _dragging = true;
    _velocity = {0, 0};
    _frameDelta = {0, 0};
}

void ScrollRect::OnDrag(PointerEvent& e) {
    ScrollBy(e.delta);
    _frameDelta += e.delta;
}

void ScrollRect::OnEndDrag(PointerEvent&) {
    _dragging = false;
    if (!inertia) _velocity = {0, 0};
}

void ScrollRect::Update() {
    if (!content) return;
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    if (_dragging) {
        // The release speed is the last frame's movement: a finger that stops
        // before lifting leaves the content still.
        if (dt > 0) _velocity = _frameDelta / dt;
        if (!horizontal) _velocity.x = 0;
        if (!vertical) _velocity.y = 0;
        _frameDelta = {0, 0};
        return;
    }
    if (glm::length(_velocity) < 1.0f) {
        _velocity = {0, 0};
        const Vec2 fix = ClampOffset();
        if (fix != Vec2{0, 0}) ScrollBy(fix); // content resized or laid out since
        return;
    }
    _velocity *= std::pow(decelerationRate, dt);
    ScrollBy(_velocity * dt);
}

} // namespace engine
