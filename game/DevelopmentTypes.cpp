#include "game/DevelopmentTypes.h"

#include "engine/content/ComponentRegistry.h"
#include "game/GameTypes.h"
#include "game/economy/buildings/testing/BuildingsGallery.h"
#include "game/economy/buildings/testing/TestIslandBootstrap.h"
#include "game/economy/buildings/testing/TestIslandCoinCounter.h"
#include "game/workers/testing/TestIslandBots.h"

namespace game {

void RegisterDevelopmentTypes(engine::ComponentRegistry& registry) {
    RegisterGameTypes(registry);
    registry.Register<TestIslandBootstrap>("TestIslandBootstrap");
    registry.Register<BuildingsGallery>("BuildingsGallery");
    registry.Register<TestIslandCoinCounter>("TestIslandCoinCounter");
    registry.Register<TestIslandBots>("TestIslandBots");
}

} // namespace game
