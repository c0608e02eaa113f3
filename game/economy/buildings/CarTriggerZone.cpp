/*
 * Finds the carrier above a collider in the node tree by component lookup; the drill car is then
 * picked out by dynamic_cast, which gives null for another carrier.
 */
#include "game/economy/buildings/CarTriggerZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/drop/BaseDropItem.h"
#include "game/world/inventory/IInventoryCollector.h"

namespace game {

void SetCarTriggerZone(IInventoryCollector& collector, bool value) {
    if (auto* car = dynamic_cast<DrillCarCharacter*>(&collector)) car->SetTriggerZone(value);
}

IInventoryCollector* InventoryCollectorOf(engine::Collider& other) {
    engine::Node& node = other.GetNode();
    // Tested first, because a trunk item's collider would otherwise find the carrier above it.
    if (node.GetComponentInParent<BaseDropItem>()) return nullptr;
    return node.GetComponentInParent<IInventoryCollector>();
}

DrillCarCharacter* DrillCarOf(engine::Collider& other) {
    return dynamic_cast<DrillCarCharacter*>(InventoryCollectorOf(other));
}

} // namespace game
