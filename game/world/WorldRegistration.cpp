#include "game/world/WorldRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/world/LevelPlatformsConfig.h"
#include "game/world/Platform.h"
#include "game/world/PlatformBound.h"
#include "game/world/PlatformsController.h"
#include "game/world/PlatformsDropConfig.h"
#include "game/world/drop/CurrencyDropItem.h"
#include "game/world/drop/ResourceDropItem.h"
#include "game/world/inventory/BotInventory.h"
#include "game/world/inventory/CarInventory.h"
#include "game/world/inventory/Trunk3DGrid.h"

namespace game {

void RegisterWorldComponents(engine::ComponentRegistry& registry) {
    registry.Register<Platform>("Platform");
    registry.Register<PlatformBound>("PlatformBound");
    registry.Register<PlatformsController>("PlatformsController");
    registry.Register<ResourceDropItem>("ResourceDropItem");
    registry.Register<CurrencyDropItem>("CurrencyDropItem");
    registry.Register<CarInventory>("CarInventory");
    registry.Register<BotInventory>("BotInventory");
    registry.Register<Trunk3DGrid>("Trunk3DGrid");
    registry.RegisterAsset<LevelPlatformsConfig>("LevelPlatformsConfig");
    registry.RegisterAsset<PlatformsDropConfig>("PlatformsDropConfig");
}

} // namespace game
