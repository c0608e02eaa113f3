/*
 * Binds a string name to each building component type in the registry the caller passes in, and
 * keeps no state of its own.
 */
#include "game/economy/buildings/BuildingsRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/economy/buildings/BuildingLabelAnchor.h"
#include "game/economy/buildings/BuyZone.h"
#include "game/economy/buildings/EnvironmentManager.h"
#include "game/economy/buildings/MonumentBuilding.h"
#include "game/economy/buildings/OfficeBuilding.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/economy/buildings/UpgradesBuilding.h"
#include "game/economy/buildings/FactoryBuilding.h"

namespace game {

void RegisterBuildingComponents(engine::ComponentRegistry& registry) {
    // The string is the key and does not depend on the C++ name, so renaming a class can leave its
    // string, and the data that uses it, untouched.
    registry.Register<FactoryBuilding>("FactoryBuilding");
    registry.Register<BuildingLabelAnchor>("BuildingLabelAnchor");
    registry.Register<BuyZone>("BuyZone");
    registry.Register<EnvironmentManager>("EnvironmentManager");
    registry.Register<UpgradesBuilding>("UpgradesBuilding");
    registry.Register<OfficeBuilding>("OfficeBuilding");
    registry.Register<MonumentBuilding>("MonumentBuilding");
    registry.Register<ShipDepartureBuilding>("ShipDepartureBuilding");
}

} // namespace game
