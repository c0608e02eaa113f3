/*
 * Drives the heat tint and the hum of a drill head. SetIdleMode and SetDrillMode set a target heat
 * and start the derived class's matching animation; VirtualUpdate then eases the tints and, for an
 * active head, turns the hottest level into sound. SetActive has to run first, since a tint
 * without a curve stays still.
 */
#include "game/vehicle/boer/BaseBoerComponent.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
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
    // Tints move first so that the hum reads this frame's levels.
    for (auto& h : _heatColorizations) h.Update(dt);
    if (world && _isActive) UpdateHum(*world);
}

void BaseBoerComponent::UpdateHum(engine::World& world) {
    engine::AudioSystem* audio = engine::AudioSystem::Find(world);
    if (!audio) return;
    // The hottest part sets the sound: a level of 0.5 while drilling gives 0.16 + 0.07 = 0.23 and
    // 85 + 60 = 145.
    float heat = 0;
    for (const auto& h : _heatColorizations) heat = std::max(heat, h.CurrentLevel());
    // Idle: a low purr. Drilling: louder, and higher the more the platform fights back.
    if (_isIdle) audio->GetMixer().SetHum(0.05f, 58.0f);
    else audio->GetMixer().SetHum(0.16f + 0.14f * heat, 85.0f + 120.0f * heat);
}

void BaseBoerComponent::OnDisable() {
    // Heads share the world's mixer, so an inactive one must not silence the active head's hum
    // when it is disabled.
    if (_isActive)
        if (engine::World* world = TryGetWorld())
            if (engine::AudioSystem* audio = engine::AudioSystem::Find(*world)) audio->GetMixer().SetHum(0, 58.0f);
    VirtualDisable();
}

} // namespace game
