#pragma once
// Buildings tell the drill car when it stands in their zone, so its coasting
// stops short there. Carriers that are not the car are left alone.
namespace engine {
class Collider;
}

namespace game {

class DrillCarCharacter;
class IInventoryCollector;

void SetCarTriggerZone(IInventoryCollector& collector, bool value);

// The drill car a collider belongs to; null for anything else, including the
// items riding in its trunk (their colliders sit under the car's node).
DrillCarCharacter* DrillCarOf(engine::Collider& other);
// The same for any carrier of an inventory (the car, a bot).
IInventoryCollector* InventoryCollectorOf(engine::Collider& other);

} // namespace game
