/*
 * Puts signals around the base stack: the base changes the items first, then the new count is
 * announced, so a refused collect or an empty pop stays silent.
 */
#include "game/world/inventory/CarInventory.h"

#include "engine/di/Resolver.h"
#include "engine/signals/SignalBus.h"

namespace game {

bool CarInventory::TryToCollect(ResourceDropItem* item) {
    if (!AInventory::TryToCollect(item)) return false;
    FireCount();
    // With Capacity 3 the third collect lands here; a fourth is refused above.
    if (Count() >= Capacity && _signalBus) _signalBus->TryFire<CarTruckFullSignal>();
    return true;
}

ResourceDropItem* CarInventory::Pop() {
    ResourceDropItem* item = AInventory::Pop();
    if (item) FireCount();
    return item;
}

void CarInventory::FireCount() {
    if (!_signalBus) return;
    _changeCountSignal.Count = Count();
    _signalBus->TryFire(_changeCountSignal);
}

void CarInventory::Inject(engine::Resolver& r) { _signalBus = r.TryResolve<engine::SignalBus>(); }

} // namespace game
