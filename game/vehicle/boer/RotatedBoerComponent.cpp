/*
 * Turns the head's own node with a single looping tween, replaced whenever the base class sets
 * idle or drill mode.
 */
#include "game/vehicle/boer/RotatedBoerComponent.h"

#include "engine/tween/TweenSystem.h"

namespace game {

void RotatedBoerComponent::DescribeFields(engine::FieldVisitor& f) {
    BaseBoerComponent::DescribeFields(f);
    f("rotateDirection", rotateDirection);
    f("idleRotateDur", idleRotateDur);
    f("drillRotateDuration", drillRotateDuration);
}

void RotatedBoerComponent::Spin(float turnDuration) {
    // Without this the old tween would keep turning the node along with the new one.
    _rotateTween.Kill();
    engine::World* world = TryGetWorld();
    if (!world) return;
    _rotateTween = engine::TweenSystem::Of(*world)
                       .RotateBy(GetNode(), rotateDirection * 360.0f, turnDuration)
                       .SetEase(engine::EEase::Linear)
                       .SetLoops(-1, engine::ELoopType::Restart);
}

} // namespace game
