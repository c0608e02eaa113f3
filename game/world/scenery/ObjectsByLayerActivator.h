#pragma once
// Shows scenery objects within layer ranges: each entry's objects are shown
// exactly while the layer is in the entry's range. Entries marked
// `OnStartDigging` look one layer ahead and follow the start of digging of a
// layer, the others follow the layer changes; at island start every entry is
// applied.
#include <vector>

#include "engine/signals/Connection.h"
#include "game/world/scenery/BaseSceneLayerListener.h"

namespace engine {
class SignalBus;
}

namespace game {

struct StartDiggingPlatformLayerSignal;

struct ActivatorLayerListenerData {
    engine::IVec2 IntVecVal{-1, -1}; // layer range
    bool OnStartDigging = false;
    std::vector<engine::Node*> Objects;

    void DescribeFields(engine::FieldVisitor& f) {
        DescribeLayerRange(f, "IntVecVal", IntVecVal);
        f("OnStartDigging", OnStartDigging);
        f("Objects", Objects);
    }
};

class ObjectsByLayerActivator : public BaseSceneLayerListener {
public:
    std::vector<ActivatorLayerListenerData> data;

    void Init(int32_t startLayerIdx, int32_t maxLayerListenIdx) override;
    void LayerChanged(int32_t newLayerIdx) override;
    void ProcessStartDigging(const StartDiggingPlatformLayerSignal& signal);

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;

private:
    void UpdateObjectsBy(int32_t layerIdx, bool fromInit, bool forStartDigging);

    engine::SignalBus* _signalBus = nullptr;
    engine::ScopedConnection _startDigging;
};

} // namespace game
