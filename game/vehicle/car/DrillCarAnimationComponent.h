#pragma once
// The drill car's animator parameters and its two join animations (rolling onto
// the elevator, parking in the upgrades building), which move the visual root.
#include <functional>

#include "engine/tween/TweenHandle.h"
#include "game/vehicle/character/BaseAnimationComponent.h"

namespace game {

class GameConfig;

class DrillCarAnimationComponent : public BaseAnimationComponent {
public:
    static constexpr int IS_DRILLING_ANIM = engine::Animator::StringToHash("IsDrilling");
    static constexpr int HEAT_LEVEL_PARAM = engine::Animator::StringToHash("heatLevel");

    float moveToElevatorDuration = 0.25f; // seconds
    float moveToUpgradesDuration = 0.25f;

    void SetDrillMode(bool isDrilling);
    // "heatLevel" = the game's heat curve at `heat` (untouched curve-less: heat itself).
    void SetHeatLevel(float heat);
    void PlayElevatorJoinAnimation(engine::Node& target, std::function<void()> onComplete);
    void PlayUpgradesEnterAnimation(engine::Node& target, std::function<void()> onComplete);
    void Dispose() override;

    const engine::TweenHandle& AnimTween() const { return _animTween; }
    void SetGameConfig(const GameConfig* config) { _gameConfig = config; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;

private:
    engine::Node& Root() { return rootObject ? *rootObject : GetNode(); }

    const GameConfig* _gameConfig = nullptr;
    engine::Sequence _animTween;
};

} // namespace game
