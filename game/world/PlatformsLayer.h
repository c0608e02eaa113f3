#pragma once
// One horizontal layer of platforms: fills them with the layer's material, tier
// and items, activates them together and tells its owner when digging starts on
// it, when it is cleared and when a broken platform may be recycled.
//
// Layer objects are reused by their controller (Reset stands in for a fresh
// construction) so that generating a layer allocates nothing once warm.
#include <vector>

#include "game/world/WorldEvent.h"

namespace engine {
class Random;
}

namespace game {

class LevelPlatformsConfig;
class Platform;
class PlatformsDropConfig;

class PlatformsLayer {
public:
    PlatformsLayer() = default;
    PlatformsLayer(const PlatformsLayer&) = delete;
    PlatformsLayer& operator=(const PlatformsLayer&) = delete;

    // Starts a new life for layer `idx`: forgets the previous platforms, flags and
    // subscribers. `random` draws the item kinds.
    void Reset(const LevelPlatformsConfig* levelPlatformsConfig, const PlatformsDropConfig* platformsDropConfig,
               int idx, engine::Random* random);

    void Init(bool belowLast);
    void FillLayer();
    void AddPlatform(Platform* platform);
    void Activate();

    void ProcessDestructed(Platform* platform);
    void ProcessTriggerDisabled(Platform* platform);

    // Standing platforms; the live list, read by the worker bots.
    std::vector<Platform*>& Platforms() { return _platforms; }
    const std::vector<Platform*>& Platforms() const { return _platforms; }
    // Clamped into the material list once filled.
    int LayerIdx() const { return _layerIdx; }
    bool BelowLast() const { return _belowLast; }
    bool DiggingStarted() const { return _diggingStarted; }

    WorldEvent<PlatformsLayer*> OnLayerDestructed;
    WorldEvent<Platform*> OnPlatformDestructed;
    WorldEvent<PlatformsLayer*> OnLayerStartedDigging;

private:
    std::vector<Platform*> _platforms;
    int _layerIdx = 0;
    const LevelPlatformsConfig* _levelPlatformsConfig = nullptr;
    const PlatformsDropConfig* _platformsDropConfig = nullptr;
    engine::Random* _random = nullptr;
    bool _diggingStarted = false;
    bool _belowLast = false;
};

} // namespace game
