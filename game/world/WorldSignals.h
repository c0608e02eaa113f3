#pragma once
// The game signals the digging world and the car inventory fire. They belong to
// the game's signal catalogue in game/core; until that header is in the tree the
// same records are declared here so the world builds on its own.
#if __has_include("game/core/Signals.h")
#include "game/core/Signals.h"
#else
#include <cstdint>

namespace game {

struct PlatformLayerChangedSignal {
    int32_t LayerIdx = 0;
    bool BelowLast = false;
    PlatformLayerChangedSignal() = default;
    explicit PlatformLayerChangedSignal(int32_t layerIdx) : LayerIdx(layerIdx) {}
};

struct StartDiggingPlatformLayerSignal {
    int32_t LayerIdx = 0;
    StartDiggingPlatformLayerSignal() = default;
    explicit StartDiggingPlatformLayerSignal(int32_t layerIdx) : LayerIdx(layerIdx) {}
};

struct ChangeCarInventoryCountSignal {
    int32_t Count = 0;
};

struct CarTruckFullSignal {};
struct CoinPickupSignal {};
struct GemPickupSignal {};

} // namespace game
#endif
