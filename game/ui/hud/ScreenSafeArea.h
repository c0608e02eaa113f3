#pragma once
// Fits a panel into the device's safe area (clear of notches and rounded
// corners) by setting its anchors, once, when it is created.
#include "engine/ui/UiRect.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

class ScreenSafeArea : public engine::Component {
public:
    engine::RectTransform* rectSafeArea = nullptr;

    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;

    // Anchors `rect` to `safeArea` within a canvas of `canvasSize` (both canvas units, +y up).
    static void Fit(engine::RectTransform& rect, const engine::UiRect& safeArea, engine::Vec2 canvasSize);

private:
    engine::UiRect lastSafeArea{{0, 0}, {0, 0}};
};

} // namespace game
