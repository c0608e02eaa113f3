#pragma once
// Runs the test island until the real level controller exists: hands the
// island's platforms to the digging world through a stand-in level controller,
// starts the layers at the top, puts the drill car (placed in the scene) in
// play and points the follow cameras at it: the surface camera, and a steeper
// one that takes over while the car is down in the dig, where the ground
// would hide it from the surface camera. It starts the island's building
// story and enables the pier's map by the game's rule (every island after the
// first, or once the first island's statue reward is earned). Only the test
// island uses it.
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/signals/Connection.h"
#include "game/economy/buildings/testing/TestIslandLevelController.h"

namespace engine {
class SignalBus;
class Text;
class VirtualCamera;
} // namespace engine

namespace game {

class DrillCarCharacter;
class EnvironmentManager;
class GameDataModel;
class IProgressionSaveModel;
class IUIManager;
class IUserSaveModel;
class PlatformsController;
class ShipDepartureBuilding;

class TestIslandBootstrap : public engine::Component {
public:
    PlatformsController* platformsController = nullptr;
    DrillCarCharacter* car = nullptr;
    engine::VirtualCamera* followCamera = nullptr;      // follows and looks at the car's camera point
    engine::VirtualCamera* undergroundCamera = nullptr; // the same, from higher up, while the car digs
    float undergroundBelowY = -0.6f;                    // car heights below this count as underground
    int startLayer = 0;
    EnvironmentManager* environmentManager = nullptr;
    ShipDepartureBuilding* shipDeparture = nullptr;
    engine::Text* hint = nullptr; // tells what the stand-in windows stand for
    engine::Node* monumentShot = nullptr; // where the pier's tour looks at the monument

    bool IsCameraUnderground() const { return _underground; }

    TestIslandLevelController& LevelController() { return _levelController; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    GameDataModel* _gameModel = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IUIManager* _uiManager = nullptr;
    IProgressionSaveModel* _progression = nullptr;
    IUserSaveModel* _userSave = nullptr;
    engine::ScopedConnection _firstExchange;
    StandInLevelData _levelData;
    TestIslandLevelController _levelController;
    bool _underground = false;
};

} // namespace game
