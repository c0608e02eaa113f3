#pragma once
// The stick figure's animator and its jump into the driver's seat: up to an
// apex over the seat while turning to face the way the seat faces, then down
// into it, then the driving pose.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/vehicle/character/BaseAnimationComponent.h"

namespace game {

class StickmanAnimationComponent : public BaseAnimationComponent {
public:
    static constexpr int DRIVE_ANIM = engine::Animator::StringToHash("Drive");
    static constexpr int IDLE_POS_ANIM = engine::Animator::StringToHash("IdlePos");

    float seatAppexDuration = 0.25f;         // jump up to the apex
    float seatEndDuration = 0.25f;           // drop into the seat
    engine::Vec3 seatAppexOffset{0, 0, 0};   // apex relative to the seat, world axes

    // Moves rootObject from where it stands into `target`; `completeCallback`
    // runs once the figure sits, after the "Drive" trigger.
    void PlaySeatInCar(engine::Node& target, std::function<void()> completeCallback);
    void Dispose() override;

    void DescribeFields(engine::FieldVisitor& f) override;

private:
    engine::Sequence _seatTween;
};

} // namespace game
