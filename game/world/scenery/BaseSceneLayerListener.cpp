/*
 * Decides from a layer index whether a listener is enabled and passes the answer to a virtual
 * hook, so subclasses can react to it.
 */
#include "game/world/scenery/BaseSceneLayerListener.h"

namespace game {

// Authored as [from, to]; the visitor knows float pairs only.
void DescribeLayerRange(engine::FieldVisitor& f, std::string_view name, engine::IVec2& range) {
    engine::Vec2 pair{static_cast<float>(range.x), static_cast<float>(range.y)};
    f(name, pair);
    // Only reading writes back, and the cast drops fractions: 7.9 becomes 7.
    if (f.IsReading()) range = {static_cast<int32_t>(pair.x), static_cast<int32_t>(pair.y)};
}

void BaseSceneLayerListener::DescribeFields(engine::FieldVisitor& f) {
    f("useLayerRange", useLayerRange);
    DescribeLayerRange(f, "enableLayerRange", enableLayerRange);
}

void BaseSceneLayerListener::Init(int32_t startLayerIdx, int32_t maxLayerIdx) {
    // Stored before the hook runs, so an override can already read it.
    maxLayerListenIdx = maxLayerIdx;
    UpdateEnableBy(!useLayerRange || InRange(startLayerIdx), false);
}

void BaseSceneLayerListener::LayerChanged(int32_t newLayerIdx) {
    UpdateEnableBy(!useLayerRange || InRange(newLayerIdx), true);
}

void BaseSceneLayerListener::UpdateEnableBy(bool enabled, bool) { isEnable = enabled; }

} // namespace game
