/*
 * Turns the canvas's safe area into anchor fractions of the full canvas rect: a safe span of
 * 100..900 on a canvas spanning 0..1000 gives anchors 0.1 and 0.9.
 */
#include "engine/ui/SafeArea.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Rebuild() {
    auto* rt = GetNode().GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas) return;
    const UiRect full = canvas->Rect(), safe = canvas->SafeArea();
    if (full.size.x <= 0 || full.size.y <= 0) return;
    rt->anchorMin = (safe.min - full.min) / full.size;
    rt->anchorMax = (safe.Max() - full.min) / full.size;
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
}

} // namespace engine
