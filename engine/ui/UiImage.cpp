/*
 * Translates an image component's canvas-space rect and settings into a single Shape command in
 * window pixels, and exposes the same settings by name to a field visitor.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiImage::DescribeFields(FieldVisitor& f) {
    Graphic::DescribeFields(f);
    f("shape", shape);
    f("sprite", sprite);
    f("cornerRadius", cornerRadius);
    f("ringThickness", ringThickness);
    f("fill", fill);
    f("fillAmount", fillAmount);
    f("fillClockwise", fillClockwise);
    f("fillReversed", fillReversed);
    f("preserveAspect", preserveAspect);
}

void UiImage::Paint(UiPaintContext& ctx) {
    RectTransform* rt = GetRect();
    if (!rt) return;
    UiRect r = ctx.canvas.CanvasToScreen(rt->CanvasRect());
    // Shrinks to a centred square: a 300 by 100 rect becomes 100 by 100 with its left edge moved
    // in by 100.
    if (preserveAspect && r.size.x != r.size.y) {
        const float side = std::min(r.size.x, r.size.y);
        r.min += (r.size - Vec2{side, side}) * 0.5f;
        r.size = {side, side};
    }
    UiDrawCommand& cmd = ctx.list.Add(EUiDrawKind::Shape);
    cmd.rect = r;
    cmd.color = FinalColor(ctx.alpha);
    cmd.shape = shape;
    cmd.cornerRadius = cornerRadius * ctx.canvas.ScaleFactor();
    cmd.thickness = ringThickness;
    cmd.fill = fill;
    cmd.fillAmount = math::Clamp01(fillAmount);
    cmd.fillClockwise = fillClockwise;
    cmd.fillReversed = fillReversed;
    // The command borrows this component's string, so the list must be consumed before the image
    // is destroyed.
    cmd.sprite = shape == EUiShape::Sprite ? &sprite : nullptr;
}

} // namespace engine
