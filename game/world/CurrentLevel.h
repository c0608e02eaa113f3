#pragma once
// How the digging world reaches the island being played: GameDataModel holds
// the current level controller, whose level data names the island's platforms
// controller and through it the island's LevelPlatformsConfig.
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/core/loading/ILevelData.h"

namespace game {

class LevelPlatformsConfig;
class PlatformsController;

// The current island's platforms controller; null when no island is loaded.
PlatformsController* CurrentLevelPlatforms(const GameDataModel* gameModel);

// The current island's platform configuration; null when no island is loaded.
const LevelPlatformsConfig* CurrentLevelPlatformsConfig(const GameDataModel* gameModel);

} // namespace game
