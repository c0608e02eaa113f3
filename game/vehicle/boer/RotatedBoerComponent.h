#pragma once
// A drill head with one spinning part: the head's own node.
#include "engine/tween/TweenHandle.h"
#include "game/vehicle/boer/BaseBoerComponent.h"

namespace game {

class RotatedBoerComponent : public BaseBoerComponent {
public:
    engine::Vec3 rotateDirection{0, 1, 0}; // spin axis in the node's own axes; 360 degrees per unit
    float idleRotateDur = 0.5f;            // seconds per turn
    float drillRotateDuration = 0.25f;

    const engine::TweenHandle& RotateTween() const { return _rotateTween; }
    void DescribeFields(engine::FieldVisitor& f) override;

protected:
    void VirtualEnable() override { SetIdleMode(); }
    void VirtualDisable() override { _rotateTween.Kill(); }
    void PlayIdleAnim() override { Spin(idleRotateDur); }
    void PlayDrillAnim() override { Spin(drillRotateDuration); }

private:
    void Spin(float turnDuration);
    engine::TweenHandle _rotateTween;
};

} // namespace game
