#pragma once
// Keeps a screen-space label (a rect on a canvas) over a point of a building,
// such as the factory's price sign, and hides it while the point is behind
// the camera, and while the label would reach into the band at the top of the
// screen where the HUD's counters and reward bar sit (it would show through
// them and mix its number with theirs). Follows the camera with one frame of
// lag, which the camera's own damping hides.
#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

class BuildingLabelAnchor : public engine::Component {
public:
    engine::Node* anchor = nullptr;         // the world point the label sits on
    engine::RectTransform* label = nullptr; // moved by its anchored position
    engine::Vec2 screenOffset{0, 0};        // canvas units, added after projection
    // Canvas units below the safe area's top kept clear of the label; 0: none.
    float topClearance = 0;

    void DescribeFields(engine::FieldVisitor& f) override;
    void LateUpdate() override;
};

} // namespace game
