#pragma once
// A drill head with two parts spinning together about their own axes, by
// default in opposite directions.
#include "engine/tween/TweenHandle.h"
#include "game/vehicle/boer/BaseBoerComponent.h"

namespace game {

class DoubleRotatedBoerComponent : public BaseBoerComponent {
public:
    engine::Node* rightRotatedObj = nullptr;
    engine::Node* leftRotatedObj = nullptr;
    engine::Vec3 rightRotateDirection{0, -1, 0};
    engine::Vec3 leftRotateDirection{0, 1, 0};
    float idleRotateDur = 0.5f;
    float drillRotateDuration = 0.25f;

    const engine::Sequence& RotateSequence() const { return _rotateSeq; }
    void DescribeFields(engine::FieldVisitor& f) override;

protected:
    void VirtualEnable() override { SetIdleMode(); }
    void VirtualDisable() override { _rotateSeq.Kill(); }
    void PlayIdleAnim() override { Spin(idleRotateDur); }
    void PlayDrillAnim() override { Spin(drillRotateDuration); }

private:
    void Spin(float turnDuration);
    engine::Sequence _rotateSeq;
};

} // namespace game
