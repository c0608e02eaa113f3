#include "game/world/scenery/BaseSceneLayerListener.h"

namespace game {

void BaseSceneLayerListener::DescribeFields(engine::FieldVisitor& f) {
    f("useLayerRange", useLayerRange);
    f("enableLayerRange", enableLayerRange);
}

void BaseSceneLayerListener::Init(int32_t startLayerIdx, int32_t maxLayerIdx) {
    maxLayerListenIdx = maxLayerIdx;
    UpdateEnableBy(EnabledAt(startLayerIdx), false);
}

void BaseSceneLayerListener::LayerChanged(int32_t newLayerIdx) { UpdateEnableBy(EnabledAt(newLayerIdx), true); }

void BaseSceneLayerListener::UpdateEnableBy(bool enabled, bool) { isEnable = enabled; }

} // namespace game
