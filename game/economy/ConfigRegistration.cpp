/*
 * One call pairs each configuration class with the type string its files carry; changing a string
 * leaves existing files without a match.
 */
#include "game/economy/ConfigRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/economy/LevelsConfig.h"
#include "game/economy/GameConfig.h"
#include "game/economy/SkinConfig.h"

namespace game {

void RegisterConfigTypes(engine::ComponentRegistry& registry) {
    registry.RegisterAsset<GameConfig>("GameConfig");
    registry.RegisterAsset<SkinConfig>("SkinConfig");
    registry.RegisterAsset<LevelsConfig>("LevelsConfig");
}

} // namespace game
