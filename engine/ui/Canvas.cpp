/*
 * Converts between window pixels (+y down) and reference units (+y up), and registers the canvas
 * with the world's UiSystem while it is enabled. Each conversion recomputes ScaleFactor from the
 * stored window size, so a SetScreen call takes effect at once.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::DescribeFields(FieldVisitor& f) {
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("sortingOrder", sortingOrder);
}

void Canvas::OnEnable() {
    if (World* w = TryGetWorld())
        if (auto* ui = w->FindSystem<UiSystem>()) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (World* w = TryGetWorld())
        if (auto* ui = w->FindSystem<UiSystem>()) ui->UnregisterCanvas(*this);
}

void Canvas::SetScreen(Vec2 screenSize, const UiRect& safeAreaPixels) {
    // At least one pixel a side, so log2 in ScaleFactor never sees zero.
    _screen = glm::max(screenSize, Vec2{1, 1});
    _safePixels = safeAreaPixels;
}

float Canvas::ScaleFactor() const {
    const Vec2 ref = glm::max(referenceResolution, Vec2{1, 1});
    const float logW = std::log2(_screen.x / ref.x);
    const float logH = std::log2(_screen.y / ref.y);
    // At match 0.5, a 2160 × 1920 window on a 1080 × 1920 reference has logs 1 and 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(math::Lerp(logW, logH, math::Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::Size() const { return _screen / ScaleFactor(); }

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    const float s = ScaleFactor();
    return {p.x / s, (_screen.y - p.y) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 c) const {
    const float s = ScaleFactor();
    return {c.x * s, _screen.y - c.y * s};
}

UiRect Canvas::CanvasToScreen(const UiRect& r) const {
    const float s = ScaleFactor();
    return {{r.min.x * s, _screen.y - r.Max().y * s}, r.size * s};
}

UiRect Canvas::SafeArea() const {
    // The lower edge has the larger pixel y, so min.x pairs with Max().y.
    const Vec2 a = ScreenToCanvas({_safePixels.min.x, _safePixels.Max().y});
    const Vec2 b = ScreenToCanvas({_safePixels.Max().x, _safePixels.min.y});
    return {a, b - a};
}

} // namespace engine
