#include "game/vehicle/boer/BaseBoerComponent.h"

#include "engine/di/Resolver.h"
#include "engine/scene/World.h"
#include "game/economy/GameConfig.h"

namespace game {

void BaseBoerComponent::Inject(engine::Resolver& r) { _gameConfig = r.TryResolve<GameConfig>(); }

void BaseBoerComponent::DescribeFields(engine::FieldVisitor& f) { f("heatColorizations", _heatColorizations); }

void BaseBoerComponent::SetActive(bool isActive) {
    _isActive = isActive;
    const engine::Curve* curve = _gameConfig ? &_gameConfig->HeatInterpolationCurve() : nullptr;
    for (auto& h : _heatColorizations) h.Init(curve);
}

void BaseBoerComponent::SetIdleMode() {
    _isIdle = true;
    for (auto& h : _heatColorizations) h.SetRelativeScaleHeatLevel(0);
    PlayIdleAnim();
}

void BaseBoerComponent::SetDrillMode(float hardnest) {
    _isIdle = false;
    for (auto& h : _heatColorizations) h.SetRelativeScaleHeatLevel(hardnest);
    PlayDrillAnim();
}

void BaseBoerComponent::VirtualUpdate() {
    engine::World* world = TryGetWorld();
    const float dt = world ? world->GetTime().DeltaTime() : 0.0f;
    for (auto& h : _heatColorizations) h.Update(dt);
}

} // namespace game
