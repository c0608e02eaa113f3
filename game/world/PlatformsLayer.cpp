/*
 * Tracks the standing platforms of one layer and turns their individual events into layer events.
 * The owner calls Reset, then AddPlatform for each platform, then Init, and later Activate. A
 * broken platform leaves the list at once, but its trigger event is passed on separately, so the
 * layer can be cleared before its last platform is recycled.
 */
#include "game/world/PlatformsLayer.h"

#include <algorithm>

#include "game/world/LevelPlatformsConfig.h"
#include "game/world/Platform.h"
#include "game/world/PlatformsDropConfig.h"

namespace game {

void PlatformsLayer::Reset(const LevelPlatformsConfig* levelPlatformsConfig,
                           const PlatformsDropConfig* platformsDropConfig, int idx, engine::Random* random) {
    // Drops the pointers without disposing the platforms; the owner must have done that already.
    _platforms.clear();
    _layerIdx = idx;
    _levelPlatformsConfig = levelPlatformsConfig;
    _platformsDropConfig = platformsDropConfig;
    _random = random;
    _diggingStarted = false;
    _belowLast = false;
    OnLayerDestructed.Clear();
    OnPlatformDestructed.Clear();
    OnLayerStartedDigging.Clear();
}

void PlatformsLayer::Init(bool belowLast) {
    _belowLast = belowLast;
    FillLayer();
}

void PlatformsLayer::FillLayer() {
    const auto& materials = _levelPlatformsConfig->LayerMaterials();
    const int materialCount = static_cast<int>(materials.size());
    // Layers deeper than the list reuse its last entry: with 4 materials, layer 9 becomes 3. The
    // list must not be empty, or the index would be -1.
    if (_layerIdx >= materialCount) _layerIdx = materialCount - 1;
    const EPlatformMaterialType material = materials[static_cast<size_t>(_layerIdx)];
    const PlatformTierData& tier = _levelPlatformsConfig->GetTierDataBy(_layerIdx);
    for (Platform* platform : _platforms) {
        const EDropItemType item = _platformsDropConfig && _random
                                       ? _platformsDropConfig->GetRandomDropType(material, *_random)
                                       : EDropItemType::None;
        platform->Init(material, item, _layerIdx, tier);
    }
}

void PlatformsLayer::AddPlatform(Platform* platform) {
    _platforms.push_back(platform);
    platform->OnDestructed.Subscribe<&PlatformsLayer::ProcessDestructed>(this);
    platform->OnTriggerDisabled.Subscribe<&PlatformsLayer::ProcessTriggerDisabled>(this);
}

void PlatformsLayer::Activate() {
    const float lift = _platforms.empty() ? 0.0f : _platforms.front()->Size().y;
    for (Platform* platform : _platforms) {
        // A layer generated below the modelled depth waits one row under the last
        // bound and moves up into its bottom row now.
        if (_belowLast) {
            platform->SetPosition(platform->Position() + engine::Vec3{0, lift, 0});
            platform->TryUpdateDropItemPosition();
        }
        platform->Activate();
    }
}

void PlatformsLayer::ProcessDestructed(Platform* platform) {
    // Platforms are pooled and AddPlatform subscribes again, so a handler left behind would still
    // call this layer in the platform's next life.
    platform->OnDestructed.Unsubscribe<&PlatformsLayer::ProcessDestructed>(this);
    auto it = std::find(_platforms.begin(), _platforms.end(), platform);
    if (it == _platforms.end()) return; // not ours: must not clear the layer a second time
    _platforms.erase(it);
    if (!_diggingStarted) {
        _diggingStarted = true;
        OnLayerStartedDigging.Raise(this);
    }
    // Comes last because the owner's handler replaces this layer in the stack. A layer with a
    // single platform raises both events, digging started first.
    if (_platforms.empty()) OnLayerDestructed.Raise(this);
}

void PlatformsLayer::ProcessTriggerDisabled(Platform* platform) {
    // Unsubscribes before raising, because the owner disposes the platform in its handler and the
    // pool may then give it to another layer.
    platform->OnTriggerDisabled.Unsubscribe<&PlatformsLayer::ProcessTriggerDisabled>(this);
    OnPlatformDestructed.Raise(platform);
}

} // namespace game
