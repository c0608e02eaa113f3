/*
 * Passes each layer event first to the visual base and then to the mover, and switches the visual
 * root along with the enabled state.
 */
#include "game/world/scenery/MovedArchs.h"

#include "game/world/scenery/ObjectByLayerMover.h"

namespace game {

void MovedArchs::DescribeFields(engine::FieldVisitor& f) {
    BaseVisualLayerListener::DescribeFields(f);
    f("visualRoot", visualRoot);
    f("mover", mover);
}

void MovedArchs::Init(int32_t startLayerIdx, int32_t maxLayerIdx) {
    BaseVisualLayerListener::Init(startLayerIdx, maxLayerIdx);
    if (mover) mover->Init(startLayerIdx, maxLayerIdx);
}

void MovedArchs::LayerChanged(int32_t newLayerIdx) {
    BaseVisualLayerListener::LayerChanged(newLayerIdx);
    // Forwarded even when the arches are disabled, since the mover tests its own range.
    if (mover) mover->LayerChanged(newLayerIdx);
}

void MovedArchs::UpdateEnableBy(bool enabled, bool fromLayerChanged) {
    BaseVisualLayerListener::UpdateEnableBy(enabled, fromLayerChanged);
    if (visualRoot) visualRoot->SetActive(enabled);
}

} // namespace game
