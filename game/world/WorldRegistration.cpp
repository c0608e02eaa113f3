/*
 * Ties the world's component and asset classes to the names under which the content loader knows
 * them. It runs as one flat list, and no entry reads the result of another.
 */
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
#include "game/world/scenery/ArchDepthText.h"
#include "game/world/scenery/MovedArchs.h"
#include "game/world/scenery/ObjectByLayerMover.h"
#include "game/world/scenery/ObjectsByLayerActivator.h"
#include "game/world/scenery/TransparentWallVisualLayerListener.h"
#include "game/world/scenery/WaterController.h"

namespace game {

// The strings are separate from the C++ class names: renaming a class leaves its string as it was,
// while changing a string breaks content that refers to the old one. A new component needs its own
// line here.
void RegisterWorldComponents(engine::ComponentRegistry& registry) {
    registry.Register<Platform>("Platform");
    registry.Register<PlatformBound>("PlatformBound");
    registry.Register<PlatformsController>("PlatformsController");
    registry.Register<ResourceDropItem>("ResourceDropItem");
    registry.Register<CurrencyDropItem>("CurrencyDropItem");
    registry.Register<CarInventory>("CarInventory");
    registry.Register<BotInventory>("BotInventory");
    registry.Register<Trunk3DGrid>("Trunk3DGrid");
    registry.Register<BaseSceneLayerListener>("BaseSceneLayerListener");
    registry.Register<BaseVisualLayerListener>("BaseVisualLayerListener");
    registry.Register<ObjectByLayerMover>("ObjectByLayerMover");
    registry.Register<MovedArchs>("MovedArchs");
    registry.Register<TransparentWallVisualLayerListener>("TransparentWallVisualLayerListener");
    registry.Register<ObjectsByLayerActivator>("ObjectsByLayerActivator");
    registry.Register<ArchDepthText>("ArchDepthText");
    registry.Register<WaterController>("WaterController");
    // Configs go through RegisterAsset because they are shared data, reached through asset
    // references or injection, and not components attached to a node.
    registry.RegisterAsset<LevelPlatformsConfig>("LevelPlatformsConfig");
    registry.RegisterAsset<PlatformsDropConfig>("PlatformsDropConfig");
}

} // namespace game
