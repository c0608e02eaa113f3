/*
 * Passes gravity and the ignored pairs through a visitor, checks the pairs when it is reading, and
 * builds a layer matrix from them on request.
 */
#include "engine/physics/PhysicsSettings.h"

#include <string>

#include "engine/content/FieldVisitor.h"

namespace engine {

void PhysicsSettings::DescribeFields(FieldVisitor& f) {
    f("gravity", gravity);
    if (!f.Enter("ignoredLayerPairs")) return;
    f.Value(ignoredLayerPairs);
    if (f.IsReading()) {
        // A bad pair would silently make two layers collide (or not); refuse it.
        for (size_t i = 0; i < ignoredLayerPairs.size(); ++i) {
            const auto& pair = ignoredLayerPairs[i];
            const std::string where = "entry " + std::to_string(i);
            if (pair.size() != 2) {
                f.Fail(where + " must be [layerA, layerB]");
                // An entry such as [40] reports its length only, not its layer too.
                continue;
            }
            for (int32_t layer : pair)
                if (layer < 0 || layer > 31)
                    f.Fail(where + ": layer " + std::to_string(layer) + " is outside 0..31");
        }
    }
    f.Leave();
}

// Pairs only switch collisions off in a default matrix. The size test keeps pair[1] in bounds,
// since the public list can be filled without DescribeFields.
LayerCollisionMatrix PhysicsSettings::Matrix() const {
    LayerCollisionMatrix m;
    for (const auto& pair : ignoredLayerPairs)
        if (pair.size() == 2) m.Set(pair[0], pair[1], false);
    return m;
}

} // namespace engine
