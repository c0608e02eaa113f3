#pragma once
// Signals of the digging world: layers, the car's trunk and picked-up items.
// Long-lived producers keep one record and overwrite it before each firing, so
// handlers read a record during the call only and never keep it.
#include <cstdint>

namespace game {

// The layer that has just become the current one (one more than before).
struct PlatformLayerChangedSignal {
    int32_t LayerIdx = 0;
    bool BelowLast = false; // that layer's belowLast flag
    PlatformLayerChangedSignal() = default;
    explicit PlatformLayerChangedSignal(int32_t layerIdx) : LayerIdx(layerIdx) {}
};

// Digging has just started on this layer.
struct StartDiggingPlatformLayerSignal {
    int32_t LayerIdx = 0;
    StartDiggingPlatformLayerSignal() = default;
    explicit StartDiggingPlatformLayerSignal(int32_t layerIdx) : LayerIdx(layerIdx) {}
};

// Items in the drill car's trunk after one was added or removed.
struct ChangeCarInventoryCountSignal {
    int32_t Count = 0;
};

// The trunk has just reached its capacity.
struct CarTruckFullSignal {};

// A coin or gem item fell into the car.
struct CoinPickupSignal {};
struct GemPickupSignal {};

} // namespace game
