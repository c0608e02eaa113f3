/*
 * Sets a panel's anchors to the corners of the canvas's safe area, taken as fractions of the
 * canvas size.
 */
#include "game/ui/hud/ScreenSafeArea.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ScreenSafeArea::DescribeFields(engine::FieldVisitor& f) { f("rectSafeArea", rectSafeArea); }

void ScreenSafeArea::Awake() {
    if (!rectSafeArea) return;
    engine::Canvas* canvas = rectSafeArea->GetCanvas();
    if (!canvas) return;
    const engine::UiRect safe = canvas->SafeArea();
    // The stored area starts as a zero rectangle, so an all-zero safe area leaves the authored
    // anchors alone.
    if (safe == lastSafeArea) return;
    Fit(*rectSafeArea, safe, canvas->Size());
    lastSafeArea = safe;
}

void ScreenSafeArea::Fit(engine::RectTransform& rect, const engine::UiRect& safeArea, engine::Vec2 canvasSize) {
    if (canvasSize.x <= 0 || canvasSize.y <= 0) return;
    // On a canvas 1000 high, a safe area from 50 to 950 gives vertical anchors of 0.05 and 0.95.
    rect.anchorMin = safeArea.min / canvasSize;
    rect.anchorMax = safeArea.Max() / canvasSize;
}

} // namespace game
