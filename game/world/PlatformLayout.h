#pragma once
// Where layers and their platforms go: which bound a layer index falls in, and
// the world position of each platform of a layer.
#include <span>

#include "engine/core/Math.h"

namespace game {

class PlatformBound;

struct BoundIndexes {
    int boundIdx = -1;   // -1: there are no bounds
    int idxInBound = 0;  // layer within the bound, 0 = its top
    bool belowLast = false; // past the modelled depth
};

namespace platform_layout {

// Walks the bounds top to bottom. Every index past the modelled depth maps to the
// last bound's bottom layer with belowLast set.
BoundIndexes LayerIndexToBoundIndexes(std::span<PlatformBound* const> bounds, float platformHeight, int layerIndex);

// Sum of the layer counts of all bounds.
int MaxLayersCount(std::span<PlatformBound* const> bounds, float platformHeight);

// Centre of the platform at (column, row) of layer idxInBound, laid out from the
// bound's far-upper-right corner towards -x, -y and -z.
inline engine::Vec3 PlatformPosition(const engine::Vec3& furCorner, const engine::Vec3& platformSize, int column,
                                     int row, int idxInBound) {
    return {furCorner.x - platformSize.x * 0.5f - platformSize.x * static_cast<float>(column),
            furCorner.y - platformSize.y * 0.5f - platformSize.y * static_cast<float>(idxInBound),
            furCorner.z - platformSize.z * 0.5f - platformSize.z * static_cast<float>(row)};
}

} // namespace platform_layout
} // namespace game
