#pragma once
// Authored physics configuration: gravity and the layer collision matrix.
//
//   { "type": "PhysicsSettings",
//     "gravity": [0, -9.81, 0],
//     "ignoredLayerPairs": [[9, 10], [10, 10]] }   // layers that never touch
#include <cstdint>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"

namespace engine {

class PhysicsSettings : public Asset {
public:
    Vec3 gravity{0, -9.81f, 0};
    // Each entry is [layerA, layerB], both 0..31.
    std::vector<std::vector<int32_t>> ignoredLayerPairs;

    void DescribeFields(FieldVisitor& f) override;
    LayerCollisionMatrix Matrix() const;
};

} // namespace engine
