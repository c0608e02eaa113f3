/*
 * Plays the boarding jump as one tween sequence on the visual root, or on the component's own node
 * when no root is set. Starting a jump and disposing both kill the tweens on that node, so two
 * motions never compete for it.
 */
#include "game/vehicle/stickman/StickmanAnimationComponent.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace game {

void StickmanAnimationComponent::DescribeFields(engine::FieldVisitor& f) {
    BaseAnimationComponent::DescribeFields(f);
    f("seatAppexDuration", seatAppexDuration);
    f("seatEndDuration", seatEndDuration);
    f("seatAppexOffset", seatAppexOffset);
}

void StickmanAnimationComponent::PlaySeatInCar(engine::Node& target, std::function<void()> completeCallback) {
    if (animator) animator->SetTrigger(IDLE_POS_ANIM);
    engine::Node* root = rootObject ? rootObject : &GetNode();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    tweens.KillTweensOf(root);
    // The seat is read now: it rides on the car, which stands still while the figure boards.
    const engine::Vec3 seat = target.Position();
    _seatTween = tweens.CreateSequence();
    // Ties the sequence to the root, the key by which KillTweensOf finds it.
    _seatTween.SetTarget(root);
    _seatTween
        .Append(tweens.Move(*root, seat + seatAppexOffset, seatAppexDuration).SetEase(engine::EEase::InOutSine))
        .Join(tweens.Rotate(*root, target.Rotation(), seatAppexDuration).SetEase(engine::EEase::InOutSine))
        .Append(tweens.Move(*root, seat, seatEndDuration).SetEase(engine::EEase::Linear))
        .AppendCallback([this, done = std::move(completeCallback)] {
            if (animator) animator->SetTrigger(DRIVE_ANIM);
            if (done) done();
        });
}

void StickmanAnimationComponent::Dispose() {
    engine::Node* root = rootObject ? rootObject : &GetNode();
    if (engine::World* world = TryGetWorld()) engine::TweenSystem::Of(*world).KillTweensOf(root);
    _seatTween = {};
}

} // namespace game
