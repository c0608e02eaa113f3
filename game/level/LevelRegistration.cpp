/*
 * Makes the level components known to the engine's registry, pairing each class with a string
 * name.
 */
#include "game/level/LevelRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/level/DummyCarController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/ShipController.h"

namespace game {

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    // Renaming a class leaves its string unchanged, so the two can be edited separately.
    registry.Register<LevelController>("LevelController");
    registry.Register<LevelData>("LevelData");
    registry.Register<ShipController>("ShipController");
    registry.Register<DummyCarController>("DummyCarController");
}

} // namespace game
