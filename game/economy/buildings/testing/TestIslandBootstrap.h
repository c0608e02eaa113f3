#pragma once
// Runs the test island until the real level controller exists: hands the
// island's platforms to the digging world through a stand-in level controller,
// starts the layers at the stored depth (storing every new one) and the
// island's environment (building story, scenery), creates the stick figure at
// its spawn point and lets it walk to the drill car (placed in the scene);
// once it sits, the car is put in play. Cameras: one follows the figure, then
// the car's surface camera, and a steeper one takes over while the car is down
// in the dig (after an elevator ride down, or once the car drives down past
// `undergroundBelowY`), where the ground would hide it from the surface
// camera. It enables the pier's map by the game's rule (every island after the
// first, or once the first island's statue reward is earned). Only the test
// island uses it.
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/ui/Event.h"
#include "engine/signals/Connection.h"
#include "game/economy/buildings/testing/TestIslandLevelController.h"

namespace engine {
class SignalBus;
class Text;
class VirtualCamera;
} // namespace engine

namespace game {

class CustomTemplateFactory;
class DrillCarCharacter;
class EnvironmentManager;
class GameConfig;
class GameDataModel;
class IProgressionSaveModel;
class IUIManager;
class IUserSaveModel;
class PlatformsController;
class ShipDepartureBuilding;
class SkinConfig;
class StickmanPlayerCharacter;
struct PlatformLayerChangedSignal;

class TestIslandBootstrap : public engine::Component {
public:
    PlatformsController* platformsController = nullptr;
    DrillCarCharacter* car = nullptr;
    engine::VirtualCamera* followCamera = nullptr;      // follows and looks at the car's camera point
    engine::VirtualCamera* undergroundCamera = nullptr; // the same, from higher up, while the car digs
    engine::VirtualCamera* playerCamera = nullptr;      // follows the stick figure until it sits
    engine::Node* playerSpawnPoint = nullptr;           // none: the car is in play at once
    engine::Node* levelRoot = nullptr;                  // the figure's parent
    float undergroundBelowY = -0.6f;                    // car heights below this count as underground
    float surfaceHeight = 0.6f;                         // car heights below this are under the surface (water)
    int startLayer = -1;                                // -1: the stored layer
    EnvironmentManager* environmentManager = nullptr;
    ShipDepartureBuilding* shipDeparture = nullptr;
    engine::Text* hint = nullptr; // tells what the stand-in windows stand for
    engine::Node* monumentShot = nullptr; // where the pier's tour looks at the monument

    bool IsCameraUnderground() const { return _levelController.IsCameraUnderground(); }
    bool IsCarCamera() const { return _isCarCamera; }
    StickmanPlayerCharacter* Stickman() const { return _stickman; }

    TestIslandLevelController& LevelController() { return _levelController; }

    void ProcessPlatformLayerChanged(const PlatformLayerChangedSignal& signal);

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateStickman();
    void ProcessPlayerSeated();
    void StartCar();
    int32_t StoredLayer() const;

    GameDataModel* _gameModel = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IUIManager* _uiManager = nullptr;
    IProgressionSaveModel* _progression = nullptr;
    IUserSaveModel* _userSave = nullptr;
    const GameConfig* _gameConfig = nullptr;
    const SkinConfig* _skinConfig = nullptr;
    CustomTemplateFactory* _templateFactory = nullptr;
    engine::ScopedConnection _firstExchange;
    engine::ScopedConnection _layerChanged;
    StandInLevelData _levelData;
    TestIslandLevelController _levelController;
    StickmanPlayerCharacter* _stickman = nullptr;
    engine::ScopedConnection _seated; // until the figure sits in the car
    bool _isCarCamera = false;
    bool _carBelow = false;
};

} // namespace game
