#pragma once
// Everything the level controller needs from an island scene, on one of its
// root objects: where the figures go, their cameras, the car template, the
// platform layers, the island's buildings and its reward tables. All fields
// are authored; the controller relies on them being set.
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "game/core/loading/BaseLevelDataComponent.h"
#include "game/economy/MoneyRewardData.h"
#include "game/level/LevelProgressionRewardData.h"

namespace engine {
class Collider;
class VirtualCamera;
} // namespace engine

namespace game {

class EnvironmentManager;
class GameDataModel;
class LevelPathData;
class LevelPlatformsConfig;
class ShipDepartureBuilding;

class LevelData : public BaseLevelDataComponent {
public:
    engine::Node* levelRoot = nullptr; // parent of the car, the stick figure and the bots
    LevelPathData* pathData = nullptr;  // the bots' path graph
    MoneyRewardData firstExchangeReward;
    std::vector<LevelProgressionRewardData> rewardDatas;
    std::vector<HeightBasedRewardsData> heightRewardsData;
    engine::Node* playerSpawnPoint = nullptr;
    engine::Node* botSpawnPoint = nullptr;
    engine::VirtualCamera* playerCamera = nullptr;
    engine::AssetRef<engine::Prefab> carTemplate; // has a DrillCarCharacter
    engine::Node* drillCarSpawnPoint = nullptr;
    engine::VirtualCamera* carCameraSurface = nullptr;
    engine::VirtualCamera* carCameraUnderground = nullptr;
    engine::VirtualCamera* upgradesCamera = nullptr;
    engine::VirtualCamera* holeCamera = nullptr;
    game::ShipDepartureBuilding* shipDepartureBuilding = nullptr; // the pier, which opens the map
    engine::AssetRef<engine::Prefab> coinsFXTemplate;
    PlatformsController* platformsController = nullptr;
    engine::AssetRef<LevelPlatformsConfig> levelPlatformsConfig;
    game::EnvironmentManager* environmentManager = nullptr; // buildings and scenery
    engine::Collider* holeCupCollider = nullptr; // active only between preparing and starting the island
    // The car counts as under the surface below this height (the sea steps
    // aside); an island whose top is at 0 sets it below its first layer's top.
    float underSurfaceBelowY = 0.6f;

    engine::Node* LevelRoot() const { return levelRoot; }
    LevelPathData* PathData() const { return pathData; }
    const MoneyRewardData& FirstExchangeReward() const { return firstExchangeReward; }
    const std::vector<LevelProgressionRewardData>& RewardDatas() const { return rewardDatas; }
    const std::vector<HeightBasedRewardsData>& HeightRewardsData() const { return heightRewardsData; }
    engine::Node* PlayerSpawnPoint() const { return playerSpawnPoint; }
    engine::Node* BotSpawnPoint() const { return botSpawnPoint; }
    engine::VirtualCamera* PlayerCamera() const { return playerCamera; }
    const engine::AssetRef<engine::Prefab>& CarTemplate() const { return carTemplate; }
    engine::Node* DrillCarSpawnPoint() const { return drillCarSpawnPoint; }
    engine::VirtualCamera* CarCameraSurface() const { return carCameraSurface; }
    engine::VirtualCamera* CarCameraUnderground() const { return carCameraUnderground; }
    engine::VirtualCamera* UpgradesCamera() const { return upgradesCamera; }
    engine::VirtualCamera* HoleCamera() const { return holeCamera; }
    game::ShipDepartureBuilding* ShipDepartureBuilding() const { return shipDepartureBuilding; }
    const engine::AssetRef<engine::Prefab>& CoinsFXTemplate() const { return coinsFXTemplate; }
    PlatformsController* GetPlatformsController() override { return platformsController; }
    const LevelPlatformsConfig* GetLevelPlatformsConfig() const { return levelPlatformsConfig.get(); }
    game::EnvironmentManager* EnvironmentManager() const { return environmentManager; }
    engine::Collider* HoleCupCollider() const { return holeCupCollider; }

    bool Validate() const { return true; }

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void OnDestroy() override;

private:
    GameDataModel* gameDataModel = nullptr;
};

} // namespace game
