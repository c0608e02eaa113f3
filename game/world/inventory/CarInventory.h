#pragma once
// The drill car's trunk contents. Announces every count change, and the collect
// that fills the trunk, on the signal bus.
#include "game/world/inventory/AInventory.h"
#include "game/world/WorldSignals.h"

namespace engine {
class SignalBus;
}

namespace game {

class CarInventory : public AInventory {
public:
    // Count signal first, then the full signal when this collect reached capacity.
    bool TryToCollect(ResourceDropItem* item) override;
    ResourceDropItem* Pop() override;

    void Inject(engine::Resolver& r) override;
    // For owners built without a container (tests, tools).
    void SetSignalBus(engine::SignalBus* signalBus) { _signalBus = signalBus; }

private:
    void FireCount();

    engine::SignalBus* _signalBus = nullptr;
    // One record for the inventory's life, overwritten before each firing.
    ChangeCarInventoryCountSignal _changeCountSignal{};
};

} // namespace game
