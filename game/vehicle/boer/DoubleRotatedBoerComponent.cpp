/*
 * Spins two nodes in one endlessly looping sequence, rebuilt by Spin whenever the base class sets
 * idle or drill mode. One loop is one full turn of both parts with the default directions, so a
 * duration of 0.25 means four turns a second.
 */
#include "game/vehicle/boer/DoubleRotatedBoerComponent.h"

#include "engine/tween/TweenSystem.h"

namespace game {

void DoubleRotatedBoerComponent::DescribeFields(engine::FieldVisitor& f) {
    BaseBoerComponent::DescribeFields(f);
    f("rightRotatedObj", rightRotatedObj);
    f("leftRotatedObj", leftRotatedObj);
    f("rightRotateDirection", rightRotateDirection);
    f("leftRotateDirection", leftRotateDirection);
    f("idleRotateDur", idleRotateDur);
    f("drillRotateDuration", drillRotateDuration);
}

void DoubleRotatedBoerComponent::Spin(float turnDuration) {
    // Killed before the checks, so the old spin ends even if a missing world or node prevents a
    // new one.
    _rotateSeq.Kill();
    engine::World* world = TryGetWorld();
    if (!world || !rightRotatedObj || !leftRotatedObj) return;
    auto& tweens = engine::TweenSystem::Of(*world);
    _rotateSeq = tweens.CreateSequence();
    _rotateSeq
        .Append(tweens.RotateBy(*rightRotatedObj, rightRotateDirection * 360.0f, turnDuration)
                    .SetEase(engine::EEase::Linear))
        .Join(tweens.RotateBy(*leftRotatedObj, leftRotateDirection * 360.0f, turnDuration)
                  .SetEase(engine::EEase::Linear));
    // Linear on the whole timeline too: an eased loop would visibly stutter once per turn.
    _rotateSeq.SetEase(engine::EEase::Linear).SetLoops(-1, engine::ELoopType::Restart);
}

} // namespace game
