#include "game/economy/buildings/BuildingsRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/economy/buildings/BuildingLabelAnchor.h"
#include "game/economy/buildings/FactoryBuilding.h"
#include "game/economy/buildings/testing/TestIslandBootstrap.h"
#include "game/economy/buildings/testing/TestIslandCoinCounter.h"

namespace game {

void RegisterBuildingComponents(engine::ComponentRegistry& registry) {
    registry.Register<FactoryBuilding>("FactoryBuilding");
    registry.Register<BuildingLabelAnchor>("BuildingLabelAnchor");
    registry.Register<TestIslandBootstrap>("TestIslandBootstrap");
    registry.Register<TestIslandCoinCounter>("TestIslandCoinCounter");
}

} // namespace game
