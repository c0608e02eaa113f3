#include "game/world/scenery/BaseSceneLayerListener.h"

namespace game {

void BaseSceneLayerListener::DescribeFields(engine::FieldVisitor& f) {
    f("useLayerRange", useLayerRange);
    // Authored as [from, to]; the visitor knows float pairs only.
    engine::Vec2 range{static_cast<float>(enableLayerRange.x), static_cast<float>(enableLayerRange.y)};
    f("enableLayerRange", range);
    if (f.IsReading()) enableLayerRange = {static_cast<int32_t>(range.x), static_cast<int32_t>(range.y)};
}

void BaseSceneLayerListener::Init(int32_t startLayerIdx, int32_t maxLayerIdx) {
    maxLayerListenIdx = maxLayerIdx;
    UpdateEnableBy(!useLayerRange || InRange(startLayerIdx), false);
}

void BaseSceneLayerListener::LayerChanged(int32_t newLayerIdx) {
    UpdateEnableBy(!useLayerRange || InRange(newLayerIdx), true);
}

void BaseSceneLayerListener::UpdateEnableBy(bool enabled, bool) { isEnable = enabled; }

} // namespace game
