#include "game/economy/buildings/BuildingsRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/economy/buildings/FactoryBuilding.h"

namespace game {

void RegisterBuildingComponents(engine::ComponentRegistry& registry) {
    registry.Register<FactoryBuilding>("FactoryBuilding");
}

} // namespace game
