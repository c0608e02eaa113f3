/*
 * Converts a layer index counted from the top into a bound and a row in it, by taking each bound's
 * layer count off in turn; null bounds are skipped.
 */
#include "game/world/PlatformLayout.h"

#include "game/world/PlatformBound.h"

namespace game::platform_layout {

BoundIndexes LayerIndexToBoundIndexes(std::span<PlatformBound* const> bounds, float platformHeight, int layerIndex) {
    int remaining = layerIndex;
    int lastCount = 0;
    int lastIdx = -1;
    for (size_t b = 0; b < bounds.size(); ++b) {
        if (!bounds[b]) continue;
        const int n = bounds[b]->CalculateLayersCount(platformHeight);
        // With bounds of 3 and 2 layers, index 4 gives {1, 1, false}, and index 5 gives {1, 1,
        // true}.
        if (remaining < n) return {static_cast<int>(b), remaining, false};
        remaining -= n;
        lastCount = n;
        lastIdx = static_cast<int>(b);
    }
    if (lastIdx < 0) return {};
    return {lastIdx, lastCount - 1, true};
}

int MaxLayersCount(std::span<PlatformBound* const> bounds, float platformHeight) {
    int total = 0;
    for (PlatformBound* bound : bounds)
        if (bound) total += bound->CalculateLayersCount(platformHeight);
    return total;
}

} // namespace game::platform_layout
