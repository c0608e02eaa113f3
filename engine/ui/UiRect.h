#pragma once
// Axis-aligned rectangles and the scale-and-offset mapping used by UI layout.
// UI space is the canvas' reference units with the origin at the bottom-left
// and +y up; screen space is window pixels with +y down.
#include "engine/core/Math.h"

namespace engine {

struct UiRect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    // Grown around its centre to at least `minSize` on each axis.
    UiRect AtLeast(Vec2 minSize) const {
        UiRect r = *this;
        for (int i = 0; i < 2; ++i)
            if (r.size[i] < minSize[i]) {
                r.min[i] -= (minSize[i] - r.size[i]) * 0.5f;
                r.size[i] = minSize[i];
            }
        return r;
    }
    bool operator==(const UiRect&) const = default;
};

// p' = offset + scale * p; composes the local scales of nested UI nodes.
struct UiXform {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};

    Vec2 Apply(Vec2 p) const { return offset + scale * p; }
    Vec2 Inverse(Vec2 p) const {
        return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0.0f, scale.y != 0 ? (p.y - offset.y) / scale.y : 0.0f};
    }
    UiRect Apply(const UiRect& r) const {
        Vec2 a = Apply(r.min), b = Apply(r.Max());
        Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo, hi - lo};
    }
    // this ∘ inner
    UiXform Then(const UiXform& inner) const { return {Apply(inner.offset), scale * inner.scale}; }
};

} // namespace engine
