#include "game/world/CurrentLevel.h"

#include "game/world/PlatformsController.h"

namespace game {

// The level data and the platforms controller name the same configuration asset;
// the controller's is the one SetData replaces.
PlatformsController* CurrentLevelPlatforms(const GameDataModel* gameModel) {
    if (!gameModel) return nullptr;
    ILevelController* level = gameModel->CurrentLevelController();
    ILevelData* data = level ? level->LevelData() : nullptr;
    return data ? data->GetPlatformsController() : nullptr;
}

const LevelPlatformsConfig* CurrentLevelPlatformsConfig(const GameDataModel* gameModel) {
    PlatformsController* controller = CurrentLevelPlatforms(gameModel);
    return controller ? controller->GetLevelPlatformsConfig() : nullptr;
}

} // namespace game
