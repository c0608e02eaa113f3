#include "game/economy/buildings/CarTriggerZone.h"

#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/inventory/IInventoryCollector.h"

namespace game {

void SetCarTriggerZone(IInventoryCollector& collector, bool value) {
    if (auto* car = dynamic_cast<DrillCarCharacter*>(&collector)) car->SetTriggerZone(value);
}

} // namespace game
