#pragma once
// Base of the scenery that follows the digging: the environment manager calls
// Init once when the island starts and LayerChanged for every new current
// layer, both with the layer index clamped to the deepest modelled layer. A
// listener with useLayerRange is enabled only inside enableLayerRange (both
// ends included); with the default range (-1, -1) it is disabled at every
// real layer. Subclasses react in UpdateEnableBy and chain to the base.
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

// A layer range (from, to), both ends included, as the listeners author it: [from, to].
inline bool InLayerRange(const engine::IVec2& range, int32_t layerIdx) {
    return range.x <= layerIdx && layerIdx <= range.y;
}
void DescribeLayerRange(engine::FieldVisitor& f, std::string_view name, engine::IVec2& range);

class BaseSceneLayerListener : public engine::Component {
public:
    bool useLayerRange = true;
    engine::IVec2 enableLayerRange{-1, -1}; // (from, to), both included

    bool IsEnable() const { return isEnable; }
    int32_t MaxLayerListenIdx() const { return maxLayerListenIdx; }
    bool InRange(int32_t layerIdx) const { return InLayerRange(enableLayerRange, layerIdx); }

    virtual void Init(int32_t startLayerIdx, int32_t maxLayerListenIdx);
    virtual void LayerChanged(int32_t newLayerIdx);
    virtual void UpdateEnableBy(bool enabled, bool fromLayerChanged);

    void DescribeFields(engine::FieldVisitor& f) override;

protected:
    bool isEnable = true;
    int32_t maxLayerListenIdx = std::numeric_limits<int32_t>::max();
};

} // namespace game
