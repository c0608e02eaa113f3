/*
 * Walks a UI draw list once, front to end, and emits rects, images and convex polygons into the
 * renderer's DrawList, so later commands land on top. Clip commands pass straight through as
 * pushes and pops. A bar fill becomes one more clip rect around the whole shape, while a radial
 * fill becomes an angle range that the circle, ring and coin cases read. Curves are cut into
 * triangles or quads by Sector and Band, with Segments choosing how many.
 */
#include "engine/ui/UiOverlayPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

constexpr float kTau = 2 * math::Pi;

// Factors above 1 brighten and are capped at 1 per channel; alpha is kept.
Color Shade(const Color& c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// Point on an ellipse at angle `a` measured clockwise from straight up (y down).
Vec2 OnEllipse(Vec2 center, Vec2 radius, float a) { return {center.x + std::sin(a) * radius.x, center.y - std::cos(a) * radius.y}; }

// A full turn gets half the larger radius in segments, held between 12 and 96, and a partial span
// gets its share, rounded up. A radius of 100 gives 50 for a circle and 13 for a quarter turn. The
// floor of 3 also keeps the callers' division by the count valid when the span is zero.
int Segments(Vec2 radius, float span) {
    const float r = std::max(radius.x, radius.y);
    return std::clamp(static_cast<int>(std::ceil(span / kTau * std::clamp(r * 0.5f, 12.0f, 96.0f))), 3, 128);
}

} // namespace

UiOverlayPainter::~UiOverlayPainter() = default;

TextureId UiOverlayPainter::AtlasTexture(const FontAtlas& atlas) {
    // Without a renderer glyphs get texture id 0.
    return _renderer ? _renderer->AtlasTexture(atlas) : 0;
}

void UiOverlayPainter::Sector(DrawList& out, Vec2 center, Vec2 radius, float a0, float a1, const Color& color) {
    const int n = Segments(radius, a1 - a0);
    // Fans of at most a quarter turn stay convex.
    const float step = (a1 - a0) / n;
    for (int i = 0; i < n; ++i) {
        const Vec2 tri[3] = {center, OnEllipse(center, radius, a0 + step * i), OnEllipse(center, radius, a0 + step * (i + 1))};
        out.AddConvexPolygon(tri, 3, color);
    }
}

void UiOverlayPainter::Band(DrawList& out, Vec2 center, Vec2 outer, Vec2 inner, float a0, float a1, const Color& color) {
    const int n = Segments(outer, a1 - a0);
    const float step = (a1 - a0) / n;
    for (int i = 0; i < n; ++i) {
        const float b0 = a0 + step * i, b1 = b0 + step;
        // Runs along the outer edge and back along the inner one, so the quad does not cross
        // itself. A ring as a whole is not convex, hence one quad per step.
        const Vec2 quad[4] = {OnEllipse(center, outer, b0), OnEllipse(center, outer, b1), OnEllipse(center, inner, b1),
                              OnEllipse(center, inner, b0)};
        out.AddConvexPolygon(quad, 4, color);
    }
}

void UiOverlayPainter::Shape(const UiDrawCommand& c, DrawList& out) {
    const Vec2 mn = c.rect.min, mx = c.rect.Max(), size = c.rect.size;
    // Must stay ahead of the clip push below, so that an early return cannot leave a clip open.
    if (size.x <= 0 || size.y <= 0 || c.color.a <= 0) return;
    const Vec2 center = c.rect.Center(), radius = size * 0.5f;

    // Bars clip the whole shape to the filled part.
    bool clipped = false;
    if ((c.fill == EImageFill::Horizontal || c.fill == EImageFill::Vertical) && c.fillAmount < 1) {
        Vec2 cmn = mn, cmx = mx;
        if (c.fill == EImageFill::Horizontal) {
            // For a bar from x = 10 to 210 at 0.25, the normal fill shows 10 to 60 and the
            // reversed one 160 to 210.
            if (c.fillReversed) cmn.x = mx.x - size.x * c.fillAmount;
            else cmx.x = mn.x + size.x * c.fillAmount;
        } else { // vertical bars fill upwards (window y grows down)
            if (c.fillReversed) cmx.y = mn.y + size.y * c.fillAmount;
            else cmn.y = mx.y - size.y * c.fillAmount;
        }
        out.PushClipRect(cmn, cmx);
        clipped = true;
    }
    const bool radial = c.fill == EImageFill::Radial;
    const float span = radial ? kTau * math::Clamp01(c.fillAmount) : kTau;
    // Both directions start at the top: a quarter fill covers 0 to a quarter turn clockwise, or
    // minus a quarter turn to 0 otherwise. The span itself stays non-negative.
    const float a0 = radial && !c.fillClockwise ? -span : 0.0f, a1 = a0 + span;

    switch (c.shape) {
    case EUiShape::Rect: out.AddRect(mn, mx, c.color); break;
    case EUiShape::Sprite: {
        auto it = c.sprite ? _sprites.find(*c.sprite) : _sprites.end();
        if (it != _sprites.end()) out.AddImage(it->second, mn, mx, {0, 0}, {1, 1}, c.color);
        else out.AddRect(mn, mx, c.color); // unknown sprite: a plain tinted rect keeps the layout visible
        break;
    }
    case EUiShape::RoundedRect: {
        // Half the shorter side is the limit, so opposite corners never overlap: a 200 by 60 rect
        // asking for 50 gets 30.
        const float r = std::clamp(c.cornerRadius, 0.0f, std::min(size.x, size.y) * 0.5f);
        _points.clear();
        const int n = std::max(2, Segments({r, r}, kTau / 4));
        // Corner centres go clockwise from the top right, matching the angles: corner k sweeps
        // from k to k + 1 quarter turns. Reordering them would make the outline cross itself. The
        // straight edges come from joining one corner's last point to the next one's first.
        const Vec2 corners[4] = {{mx.x - r, mn.y + r}, {mx.x - r, mx.y - r}, {mn.x + r, mx.y - r}, {mn.x + r, mn.y + r}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= n; ++i)
                _points.push_back(OnEllipse(corners[k], {r, r}, kTau / 4 * (k + static_cast<float>(i) / n)));
        out.AddConvexPolygon(_points.data(), _points.size(), c.color);
        break;
    }
    case EUiShape::Circle: Sector(out, center, radius, a0, a1, c.color); break;
    case EUiShape::Ring: Band(out, center, radius, radius * (1 - math::Clamp01(c.thickness)), a0, a1, c.color); break;
    case EUiShape::Coin:
        // Layers go down back to front: dark rim, face, groove, then a small highlight towards the
        // upper left.
        Sector(out, center, radius, a0, a1, Shade(c.color, 0.72f));
        Sector(out, center, radius * 0.8f, a0, a1, c.color);
        Band(out, center, radius * 0.6f, radius * 0.5f, a0, a1, Shade(c.color, 0.82f));
        Sector(out, center + Vec2{-radius.x * 0.25f, -radius.y * 0.3f}, radius * 0.14f, 0, kTau, Shade(c.color, 1.35f));
        break;
    case EUiShape::Star: {
        const Vec2 inner = radius * 0.45f;
        // A star is not convex, so it is drawn as ten triangles around the centre. Even steps run
        // from an outer tip to an inner notch and odd steps back out; shading the odd ones gives
        // each point two facets.
        for (int i = 0; i < 10; ++i) {
            const float b0 = kTau * i / 10, b1 = kTau * (i + 1) / 10;
            const Vec2 p0 = OnEllipse(center, i % 2 ? inner : radius, b0);
            const Vec2 p1 = OnEllipse(center, i % 2 ? radius : inner, b1);
            const Vec2 tri[3] = {center, p0, p1};
            out.AddConvexPolygon(tri, 3, i % 2 ? Shade(c.color, 0.85f) : c.color);
        }
        break;
    }
    case EUiShape::Gem: {
        const float w = size.x, h = size.y;
        const auto P = [&](float fx, float fy) { return Vec2{mn.x + fx * w, mn.y + fy * h}; };
        // Corners are fractions of the rect, so the gem stretches with it. The lighter crown and
        // darker left facet are painted over this body.
        const Vec2 body[5] = {P(0.25f, 0.05f), P(0.75f, 0.05f), P(1.0f, 0.35f), P(0.5f, 1.0f), P(0.0f, 0.35f)};
        out.AddConvexPolygon(body, 5, c.color);
        const Vec2 crown[4] = {P(0.25f, 0.05f), P(0.75f, 0.05f), P(0.68f, 0.35f), P(0.32f, 0.35f)};
        out.AddConvexPolygon(crown, 4, Shade(c.color, 1.3f));
        const Vec2 left[3] = {P(0.0f, 0.35f), P(0.32f, 0.35f), P(0.5f, 1.0f)};
        out.AddConvexPolygon(left, 3, Shade(c.color, 0.75f));
        break;
    }
    }
    if (clipped) out.PopClipRect();
}

void UiOverlayPainter::Glyph(const UiDrawCommand& c, DrawList& out) {
    if (!c.atlas || c.color.a <= 0) return;
    // The uv vector packs two corners: x and y belong to the rect's min, z and w to its max.
    out.AddImage(AtlasTexture(*c.atlas), c.rect.min, c.rect.Max(), {c.uv.x, c.uv.y}, {c.uv.z, c.uv.w}, c.color);
}

void UiOverlayPainter::Paint(const UiDrawList& list, DrawList& out) {
    for (const UiDrawCommand& c : list.Commands()) {
        switch (c.kind) {
        case EUiDrawKind::Shape: Shape(c, out); break;
        case EUiDrawKind::Glyph: Glyph(c, out); break;
        case EUiDrawKind::PushClip: out.PushClipRect(c.rect.min, c.rect.Max()); break;
        case EUiDrawKind::PopClip: out.PopClipRect(); break;
        }
    }
}

} // namespace engine
