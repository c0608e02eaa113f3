/*
 * Finds a graphic's rect and resolves its colour: authored colour times tint, with the caller's
 * alpha scaling only the alpha channel.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::DescribeFields(FieldVisitor& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

RectTransform* Graphic::GetRect() const { return GetNode().GetComponent<RectTransform>(); }

Color Graphic::FinalColor(float alpha) const {
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a * alpha};
}

} // namespace engine
