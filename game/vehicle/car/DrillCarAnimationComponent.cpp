/*
 * Feeds drilling and heat values to the animator and moves the visual root in two short tweened
 * joins. Both joins share _animTween: starting one kills the other, and Dispose kills whichever is
 * left. Each ends with the caller's callback, appended as the sequence's last step.
 */
#include "game/vehicle/car/DrillCarAnimationComponent.h"

#include "engine/di/Resolver.h"
#include "engine/tween/TweenSystem.h"
#include "game/economy/GameConfig.h"

namespace game {

void DrillCarAnimationComponent::Inject(engine::Resolver& r) { _gameConfig = r.TryResolve<GameConfig>(); }

void DrillCarAnimationComponent::DescribeFields(engine::FieldVisitor& f) {
    BaseAnimationComponent::DescribeFields(f);
    f("moveToElevatorDuration", moveToElevatorDuration);
    f("moveToUpgradesDuration", moveToUpgradesDuration);
}

void DrillCarAnimationComponent::SetDrillMode(bool isDrilling) {
    if (animator) animator->SetBool(IS_DRILLING_ANIM, isDrilling);
}

void DrillCarAnimationComponent::SetHeatLevel(float heat) {
    if (!animator) return;
    const bool hasCurve = _gameConfig && !_gameConfig->HeatInterpolationCurve().Empty();
    animator->SetFloat(HEAT_LEVEL_PARAM, hasCurve ? _gameConfig->HeatInterpolationCurve().Evaluate(heat) : heat);
}

void DrillCarAnimationComponent::PlayElevatorJoinAnimation(engine::Node& target, std::function<void()> onComplete) {
    // Two live sequences would both write the root's position, so the previous one ends first.
    _animTween.Kill();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    _animTween = tweens.CreateSequence();
    // The target's position is read once, here, so a target that moves later is not followed.
    _animTween.Append(tweens.Move(Root(), target.Position(), moveToElevatorDuration).SetEase(engine::EEase::OutCubic))
        .AppendCallback(std::move(onComplete));
}

void DrillCarAnimationComponent::PlayUpgradesEnterAnimation(engine::Node& target, std::function<void()> onComplete) {
    _animTween.Kill();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    _animTween = tweens.CreateSequence();
    // Join starts the move together with the turn, so the callback comes after one duration, 0.25
    // s by default, and not two.
    _animTween.Append(tweens.Rotate(Root(), target.Rotation(), moveToUpgradesDuration).SetEase(engine::EEase::OutCubic))
        .Join(tweens.Move(Root(), target.Position(), moveToUpgradesDuration).SetEase(engine::EEase::OutCubic))
        .AppendCallback(std::move(onComplete));
}

void DrillCarAnimationComponent::Dispose() { _animTween.Kill(); }

} // namespace game
