/*
 * Switches scenery nodes on and off by layer. Init, LayerChanged and the start-digging signal all
 * lead to UpdateObjectsBy, which sets the state of every chosen object outright, so objects need
 * no memory of earlier layers. Awake subscribes through the bus that Inject resolved and does
 * nothing without one.
 */
#include "game/world/scenery/ObjectsByLayerActivator.h"

#include "engine/di/Resolver.h"
#include "engine/signals/SignalBus.h"
#include "game/world/WorldSignals.h"

namespace game {

void ObjectsByLayerActivator::Inject(engine::Resolver& r) { _signalBus = r.TryResolve<engine::SignalBus>(); }

void ObjectsByLayerActivator::DescribeFields(engine::FieldVisitor& f) {
    BaseSceneLayerListener::DescribeFields(f);
    f("data", data);
}

void ObjectsByLayerActivator::Awake() {
    if (_signalBus)
        _startDigging =
            _signalBus->Subscribe<StartDiggingPlatformLayerSignal>(this, &ObjectsByLayerActivator::ProcessStartDigging);
}

// The activator never changes its own enable flag: its entries carry the ranges.
void ObjectsByLayerActivator::Init(int32_t startLayerIdx, int32_t maxLayerIdx) {
    maxLayerListenIdx = maxLayerIdx;
    UpdateObjectsBy(startLayerIdx, true, false);
}

void ObjectsByLayerActivator::LayerChanged(int32_t newLayerIdx) { UpdateObjectsBy(newLayerIdx, false, false); }

void ObjectsByLayerActivator::ProcessStartDigging(const StartDiggingPlatformLayerSignal& signal) {
    // Starting to dig layer 4 tests the ranges against 5.
    UpdateObjectsBy(signal.LayerIdx + 1, false, true);
}

void ObjectsByLayerActivator::UpdateObjectsBy(int32_t layerIdx, bool fromInit, bool forStartDigging) {
    if (!IsEnable()) return;
    for (const ActivatorLayerListenerData& entry : data) {
        // Init applies both kinds of entry with the start layer itself, so none waits for its
        // first event.
        if (!fromInit && entry.OnStartDigging != forStartDigging) continue;
        const bool show = InLayerRange(entry.IntVecVal, layerIdx);
        for (engine::Node* object : entry.Objects)
            if (object) object->SetActive(show);
    }
}

} // namespace game
