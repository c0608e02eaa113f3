/*
 * Projects the anchor's world point through the main camera every late update, turns the pixel
 * into canvas units and writes the result to the label's rect, then switches the label's node to
 * the visibility found on the way. Without an anchor, label, main camera or canvas, the label
 * keeps its last position and state.
 */
#include "game/economy/buildings/BuildingLabelAnchor.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void BuildingLabelAnchor::DescribeFields(engine::FieldVisitor& f) {
    f("anchor", anchor);
    f("label", label);
    f("screenOffset", screenOffset);
    f("topClearance", topClearance);
}

void BuildingLabelAnchor::LateUpdate() {
    if (!anchor || !label) return;
    auto* brain = GetWorld().FindSystem<engine::CameraBrain>();
    engine::Camera* camera = brain ? brain->MainCamera() : nullptr;
    engine::Canvas* canvas = label->GetCanvas();
    if (!camera || !canvas) return;
    const engine::Vec3 p = camera->WorldToScreenPoint(anchor->Position());
    bool visible = p.z > 0;
    if (visible) {
        // The camera's viewport and the canvas's screen may be sized apart (the
        // renderer updates one, the UI system the other); scale between them.
        const engine::IVec2 viewport = camera->ViewportSize();
        const engine::Vec2 screen = canvas->ScreenSize();
        engine::Vec2 pixel{p.x, p.y};
        if (viewport.x > 0 && viewport.y > 0 && screen.x > 0 && screen.y > 0)
            pixel *= engine::Vec2{screen.x / float(viewport.x), screen.y / float(viewport.y)};
        // Both anchors share one corner, so the anchored position is an offset from it and
        // sizeDelta is the label's real size, which the top edge sum below relies on.
        label->anchorMin = {0, 0};
        label->anchorMax = {0, 0};
        label->anchoredPosition = canvas->ScreenToCanvas(pixel) + screenOffset;
        if (topClearance > 0) {
            // With y 900, pivot 0.5 and height 40 the top edge is 920; a safe area ending at 1000
            // with clearance 100 allows 900, so the label hides.
            const float top = label->anchoredPosition.y + (1.0f - label->pivot.y) * label->sizeDelta.y;
            const engine::UiRect safe = canvas->SafeArea();
            visible = top <= safe.min.y + safe.size.y - topClearance;
        }
    }
    if (label->GetNode().ActiveSelf() != visible) label->GetNode().SetActive(visible);
}

} // namespace game
