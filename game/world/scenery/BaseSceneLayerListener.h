#pragma once
// Scenery that follows the digging. Whoever runs the island's environment
// calls Init once with the starting layer and LayerChanged for every new
// active layer, both clamped to the deepest modelled layer. Each call first
// decides whether the listener is enabled (its layer range holds the layer)
// and then lets the listener act, so a listener whose range has been left
// stays as it was.
//
//   { "type": "ObjectByLayerMover", "enableLayerRange": { "from": 5, "to": 10 },
//     "additiveMove": true, "moveRoots": ["Arch"] }
#include <climits>
#include <cstdint>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace game {

// Layers from `from` to `to`, both included.
struct LayerRange {
    int32_t from = -1;
    int32_t to = -1;

    bool Contains(int32_t layer) const { return from <= layer && layer <= to; }
    void DescribeFields(engine::FieldVisitor& f) {
        f("from", from);
        f("to", to);
    }
};

class BaseSceneLayerListener : public engine::Component {
public:
    bool useLayerRange = true;
    LayerRange enableLayerRange; // the default (-1, -1) holds no real layer

    bool IsEnable() const { return isEnable; }
    int32_t MaxLayerListenIdx() const { return maxLayerListenIdx; }

    virtual void Init(int32_t startLayerIdx, int32_t maxLayerListenIdx);
    virtual void LayerChanged(int32_t newLayerIdx);
    // The hook through which a listener shows or hides itself.
    virtual void UpdateEnableBy(bool enabled, bool fromLayerChanged);

    void DescribeFields(engine::FieldVisitor& f) override;

protected:
    bool EnabledAt(int32_t layer) const { return !useLayerRange || enableLayerRange.Contains(layer); }

    bool isEnable = true;
    int32_t maxLayerListenIdx = INT32_MAX;
};

} // namespace game
