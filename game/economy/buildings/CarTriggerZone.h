#pragma once
// Buildings tell the drill car when it stands in their zone, so its coasting
// stops short there. Carriers that are not the car are left alone.
namespace game {

class IInventoryCollector;

void SetCarTriggerZone(IInventoryCollector& collector, bool value);

} // namespace game
