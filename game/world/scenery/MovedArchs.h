#pragma once
// Arches over the shaft: shown only within their layer range, dressed by depth
// like any visual listener, and carried down with the layers by their mover.
#include "game/world/scenery/BaseVisualLayerListener.h"

namespace game {

class ObjectByLayerMover;

class MovedArchs : public BaseVisualLayerListener {
public:
    engine::Node* visualRoot = nullptr;
    ObjectByLayerMover* mover = nullptr;

    void Init(int32_t startLayerIdx, int32_t maxLayerListenIdx) override;
    void LayerChanged(int32_t newLayerIdx) override;
    void UpdateEnableBy(bool enabled, bool fromLayerChanged) override;

    void DescribeFields(engine::FieldVisitor& f) override;
};

} // namespace game
