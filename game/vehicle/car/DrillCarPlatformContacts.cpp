// The drill car's contacts: platforms it drills, items it collects, and the
// sweep that breaks the platforms it already sits in when a new layer opens.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/economy/GameConfig.h"
#include "game/vehicle/boer/BaseBoerComponent.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/Platform.h"
#include "game/world/drop/BaseDropItem.h"

namespace game {

void DrillCarCharacter::OnTriggerEnter(engine::Collider& other) {
    engine::Node& node = other.GetNode();
    if (Platform* platform = node.GetComponentInParent<Platform>()) ProcessPlatformTouched(*platform);
    if (BaseDropItem* item = node.GetComponentInParent<BaseDropItem>()) item->ProcessTriggerInventoryCollector(*this);
}

void DrillCarCharacter::OnTriggerExit(engine::Collider& other) {
    if (Platform* platform = other.GetNode().GetComponentInParent<Platform>()) ProcessPlatformLeft(platform);
}

void DrillCarCharacter::ProcessPlatformTouched(Platform& platform) {
    if (!platform.IsActive()) return;
    const engine::Handle<Platform> handle = engine::HandleOf(platform);
    if (std::find(_triggerredPlatforms.begin(), _triggerredPlatforms.end(), handle) == _triggerredPlatforms.end()) {
        _platformLeft.push_back(platform.OnTriggerDisabled.Subscribe<&DrillCarCharacter::ProcessPlatformLeft>(this));
        _triggerredPlatforms.push_back(handle);
        const float effect = gameConfig->GetPlatformEffect(_powerTier, platform.TierData().Tier);
        _movementComponentData.SpeedPercent = std::min(_movementComponentData.SpeedPercent, effect);
    }
    // The heat is set once, when drilling starts; harder platforms met while
    // already drilling only slow the car further.
    if (_currentRotatedBoerComponent && _currentRotatedBoerComponent->IsIdle()) {
        const float heat = 1.0f - _movementComponentData.SpeedPercent;
        _currentRotatedBoerComponent->SetDrillMode(heat);
        if (baseAnimationComponent) {
            baseAnimationComponent->SetDrillMode(true);
            baseAnimationComponent->SetHeatLevel(heat);
        }
    }
    _movementComponentData.IsTouchingPlatform = true;
    platform.Destruct(false);
}

void DrillCarCharacter::ProcessPlatformLeft(Platform* platform) {
    for (size_t i = _triggerredPlatforms.size(); i-- > 0;) {
        Platform* touched = _triggerredPlatforms[i].Get();
        if (touched && touched != platform) continue;
        _platformLeft.erase(_platformLeft.begin() + static_cast<std::ptrdiff_t>(i));
        _triggerredPlatforms.erase(_triggerredPlatforms.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!_triggerredPlatforms.empty()) return;
    if (_currentRotatedBoerComponent && !_currentRotatedBoerComponent->IsIdle()) {
        _currentRotatedBoerComponent->SetIdleMode();
        if (baseAnimationComponent) {
            baseAnimationComponent->SetDrillMode(false);
            baseAnimationComponent->SetHeatLevel(0);
        }
    }
    _movementComponentData.IsTouchingPlatform = false;
    _movementComponentData.SpeedPercent = 1;
}

void DrillCarCharacter::ForgetPlatforms() {
    _platformLeft.clear();
    _triggerredPlatforms.clear();
}

void DrillCarCharacter::ProcessPlatformLayerChanged() {
    ++_layerChanges;
    // Breaking the last platform of a layer opens the next one, which fires this
    // signal again from inside the loop below. Below the modelled depth every new
    // layer appears in the same bottom row, so sweeping again there would clear
    // layer after layer in one call without end. The nested layer is left to the
    // car's trigger contacts instead, and the outer sweep stops: the old layer's
    // platforms may already be back in the pool, reused for the new one.
    if (_sweeping) return;
    engine::World* world = TryGetWorld();
    auto* physics = world ? world->FindSystem<engine::PhysicsWorld>() : nullptr;
    if (!physics) return;
    physics->SyncTransforms();
    const engine::Node& node = GetNode();
    std::vector<engine::Collider*> hits;
    physics->OverlapBox(node.Position() + overlapOffset, overlapSize * 0.5f, node.Rotation(), kPlatformLayerMask, hits);
    std::vector<Platform*> found;
    found.reserve(hits.size());
    for (engine::Collider* c : hits)
        if (Platform* platform = c->GetNode().GetComponentInParent<Platform>())
            if (std::find(found.begin(), found.end(), platform) == found.end()) found.push_back(platform);
    _sweeping = true;
    const uint32_t changes = _layerChanges;
    for (Platform* platform : found) {
        platform->Destruct(false);
        if (_layerChanges != changes) break;
    }
    _sweeping = false;
}

} // namespace game
