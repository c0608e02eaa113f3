/*
 * Registers the game's types and then the gallery component, so callers use this in place of
 * RegisterGameTypes, not beside it.
 */
#include "game/DevelopmentTypes.h"

#include "engine/content/ComponentRegistry.h"
#include "game/GameTypes.h"
#include "game/economy/buildings/testing/BuildingsGallery.h"

namespace game {

void RegisterDevelopmentTypes(engine::ComponentRegistry& registry) {
    RegisterGameTypes(registry);
    registry.Register<BuildingsGallery>("BuildingsGallery");
}

} // namespace game
