/*
 * Ties an island's authored data to the running game. The field visitor is handed the authored
 * members under their names, and injection separately supplies the game data model. That model is
 * used once, at teardown, to reach the current level controller and tell it to drop this island.
 */
#include "game/level/LevelData.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "game/core/GameDataModel.h"
#include "game/economy/buildings/EnvironmentManager.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/level/LevelController.h"
#include "game/world/LevelPlatformsConfig.h"
#include "game/workers/LevelPathData.h"
#include "game/world/PlatformsController.h"

namespace game {

// A field missing from this list would keep its header default, such as 0.6 for
// underSurfaceBelowY. gameDataModel is left out because Inject fills it.
void LevelData::DescribeFields(engine::FieldVisitor& f) {
    f("levelRoot", levelRoot);
    f("pathData", pathData);
    f("firstExchangeReward", firstExchangeReward);
    f("rewardDatas", rewardDatas);
    f("heightRewardsData", heightRewardsData);
    f("playerSpawnPoint", playerSpawnPoint);
    f("botSpawnPoint", botSpawnPoint);
    f("playerCamera", playerCamera);
    f("carTemplate", carTemplate);
    f("drillCarSpawnPoint", drillCarSpawnPoint);
    f("carCameraSurface", carCameraSurface);
    f("carCameraUnderground", carCameraUnderground);
    f("upgradesCamera", upgradesCamera);
    f("holeCamera", holeCamera);
    f("shipDepartureBuilding", shipDepartureBuilding);
    f("coinsFXTemplate", coinsFXTemplate);
    f("platformsController", platformsController);
    f("levelPlatformsConfig", levelPlatformsConfig);
    f("environmentManager", environmentManager);
    f("holeCupCollider", holeCupCollider);
    f("underSurfaceBelowY", underSurfaceBelowY);
}

// The result may be null, which OnDestroy checks before using it.
void LevelData::Inject(engine::Resolver& r) { gameDataModel = r.TryResolve<GameDataModel>(); }

// The island scene is unloaded before the next one loads; if that load fails,
// the controller must not go on running an island that is gone.
void LevelData::OnDestroy() {
    // The cast gives null when there is no current controller or it is of another type, and then
    // there is nothing to notify.
    auto* level = gameDataModel ? dynamic_cast<LevelController*>(gameDataModel->CurrentLevelController()) : nullptr;
    if (level) level->ForgetLevelData(*this);
}

} // namespace game
