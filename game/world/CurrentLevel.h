#pragma once
// How the digging world reaches the island being played: GameDataModel holds
// the current level controller, whose level data names the island's platforms
// controller and through it the island's LevelPlatformsConfig. Until game/core
// has these types, the same small contracts are declared here.
#if __has_include("game/core/GameDataModel.h") && __has_include("game/core/ILevelController.h")
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/core/loading/ILevelData.h"
#else
#include "game/core/loading/ILevelData.h"

namespace game {

class ILevelController {
public:
    virtual ~ILevelController() = default;
    virtual ILevelData* LevelData() = 0;
};

class GameDataModel {
public:
    ILevelController* CurrentLevelController() const { return _currentLevelController; }
    void SetLevelController(ILevelController* levelController) { _currentLevelController = levelController; }

private:
    ILevelController* _currentLevelController = nullptr;
};

} // namespace game
#define DRILL_WORLD_CORE_STAND_IN 1
#endif

namespace game {

class LevelPlatformsConfig;

// The current island's platform configuration; null when no island is loaded.
const LevelPlatformsConfig* CurrentLevelPlatformsConfig(const GameDataModel* gameModel);

} // namespace game
