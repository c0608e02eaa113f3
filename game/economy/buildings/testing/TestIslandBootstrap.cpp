/*
 * Runs a single island without the game's usual island cycle, standing in for the code that would
 * set up its level controller. Awake prepares that controller and publishes it through the game
 * model; Start then generates the platforms, sets up the surroundings and cameras, and begins
 * play. Play opens with the stick figure if one can be created, and passes to the car once the
 * figure is seated; otherwise the car starts at once. From then on Update ticks the controller and
 * chooses the camera, while layer changes are written to the progression model.
 */
#include "game/economy/buildings/testing/TestIslandBootstrap.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"
#include "game/common/IUIManager.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/core/GameDataModel.h"
#include "game/core/SessionData.h"
#include "game/economy/GameConfig.h"
#include "game/economy/SkinConfig.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/buildings/EnvironmentManager.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/save/SaveSignals.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/stickman/StickmanPlayerCharacter.h"
#include "game/world/PlatformsController.h"
#include "game/world/WorldSignals.h"

namespace game {

void TestIslandBootstrap::Inject(engine::Resolver& r) {
    _gameModel = r.TryResolve<GameDataModel>();
    _signalBus = r.TryResolve<engine::SignalBus>();
    _uiManager = r.TryResolve<IUIManager>();
    _progression = r.TryResolve<IProgressionSaveModel>();
    _userSave = r.TryResolve<IUserSaveModel>();
    _gameConfig = r.TryResolve<GameConfig>();
    _skinConfig = r.TryResolve<SkinConfig>();
    _templateFactory = r.TryResolve<CustomTemplateFactory>();
}

void TestIslandBootstrap::DescribeFields(engine::FieldVisitor& f) {
    f("platformsController", platformsController);
    f("car", car);
    f("followCamera", followCamera);
    f("undergroundCamera", undergroundCamera);
    f("playerCamera", playerCamera);
    f("playerSpawnPoint", playerSpawnPoint);
    f("levelRoot", levelRoot);
    f("undergroundBelowY", undergroundBelowY);
    f("surfaceHeight", surfaceHeight);
    // -1 keeps the layer the island stores; 0 and deeper start there.
    f("startLayer", startLayer, -1, PlatformsController::kDeepestLayer);
    f("environmentManager", environmentManager);
    f("shipDeparture", shipDeparture);
    f("hint", hint);
    f("monumentShot", monumentShot);
}

// Gives the surface layer, 0, when there is no progression model or the current island has no
// record. The negative check guards the cast to size_t.
int32_t TestIslandBootstrap::StoredLayer() const {
    if (!_progression) return 0;
    const auto& levels = _progression->LevelsProgressionData();
    const int32_t island = _progression->CurrentLevelIdx();
    if (island < 0 || static_cast<size_t>(island) >= levels.size()) return 0;
    return levels[static_cast<size_t>(island)].LayerIdx();
}

// Before any platform is generated: platforms find their island's
// configuration through the current level controller. An authored start
// layer is stored first, so everything that reads the stored depth at its
// creation (the depth sign) sees the same layer.
void TestIslandBootstrap::Awake() {
    // The test island runs itself: the island cycle's state machine must not
    // start (it would load island 0 on top of it). The flag says the start-up
    // sequence starts the machine later, which never happens here.
    SessionData::LoadFromLoading = true;
    _levelData.SetPlatformsController(platformsController);
    _levelController.Initialize(&_levelData);
    _levelController.Setup(car, _uiManager, _signalBus, _progression, _userSave, hint);
    if (car) _levelController.SetCar(car, &car->GetNode());
    _levelController.surfaceHeight = surfaceHeight;
    // Subscribing depends on the bus declaring this signal, so a scene set up without it still
    // runs, just without the first exchange reward.
    if (_signalBus && _signalBus->IsDeclared<FirstExchangeSignal>())
        _firstExchange =
            _signalBus->Subscribe<FirstExchangeSignal>(&_levelController, &TestIslandLevelController::ProcessFirstExchangeReward);
    if (_signalBus)
        _layerChanged = _signalBus->Subscribe<PlatformLayerChangedSignal>(this, &TestIslandBootstrap::ProcessPlatformLayerChanged);
    // Published only after it has its level data, services and car, so whoever asks the model for
    // the current controller gets one that is ready.
    if (_gameModel) _gameModel->SetLevelController(&_levelController);
    else engine::Log::Error("TestIslandBootstrap: no GameDataModel is bound; platforms will miss their materials", this);
    if (startLayer >= 0 && _progression) _progression->UpdateLevelLayerIdx(_progression->CurrentLevelIdx(), startLayer);
}

void TestIslandBootstrap::Start() {
    // An authored layer wins over the stored one: with 3 stored, a startLayer of -1 gives 3 and a
    // startLayer of 0 gives 0. The outer max keeps a negative stored value from reaching the
    // generator.
    const int32_t layer = std::max(startLayer >= 0 ? startLayer : StoredLayer(), 0);
    if (platformsController) platformsController->StartGeneration(layer);
    else engine::Log::Error("TestIslandBootstrap: platformsController is not set", this);
    // Without a car the platforms are still generated, but the surroundings, pier, cameras and
    // figure are left alone.
    if (!car) {
        engine::Log::Error("TestIslandBootstrap: car is not set", this);
        return;
    }
    if (environmentManager) {
        // The count becomes the index of the last layer: 5 layers give 4.
        const int maxLayer = platformsController ? platformsController->CalculateMaxLayersCount() - 1 : 0;
        environmentManager->Init(layer, maxLayer);
    }
    if (shipDeparture && _progression) {
        const int32_t idx = _progression->CurrentLevelIdx();
        const auto& levels = _progression->LevelsProgressionData();
        const bool statueEarned = idx >= 0 && static_cast<size_t>(idx) < levels.size() &&
                                  levels[static_cast<size_t>(idx)].IsRewardEarned(ELevelProgressionReward::UnlockStatue);
        // On the first island the map stays closed until the statue reward is earned; on later
        // islands it is open from the start.
        shipDeparture->SetTriggerActive(idx > 0 || statueEarned);
    }
    // The pier cannot know where the monument stands; the island does.
    if (shipDeparture && shipDeparture->guideCameraMonument && monumentShot) {
        engine::VirtualCamera& camera = *shipDeparture->guideCameraMonument;
        camera.follow = monumentShot;
        camera.followOffset = {4, 7, -11};
        camera.lookAt = monumentShot;
        camera.SnapToTargets();
    }
    // Both car cameras follow the same node and differ only in when Update gives them priority. If
    // the car has no such node, they keep their authored targets.
    for (engine::VirtualCamera* camera : {followCamera, undergroundCamera}) {
        if (!camera || !car->CameraFollow()) continue;
        camera->follow = car->CameraFollow();
        camera->lookAt = car->CameraFollow();
        camera->SnapToTargets();
    }
    // The starting side is passed on explicitly, because Update reports only crossings and would
    // say nothing about a car that starts below the line.
    _carBelow = car->GetNode().Position().y < undergroundBelowY;
    _levelController.SetCameraUnderground(_carBelow);
    CreateStickman();
    if (!_stickman) StartCar();
    // Applies the camera priorities at once instead of leaving them as authored until the first
    // frame.
    Update();
}

// Each early return before the figure is created leaves _stickman null, which Start takes as the
// sign to start the car directly. A missing spawn point is a valid choice and logs nothing.
void TestIslandBootstrap::CreateStickman() {
    if (!playerSpawnPoint) return;
    if (!_templateFactory || !_gameConfig) {
        engine::Log::Error("TestIslandBootstrap: no template factory or game configuration to create the stick figure", this);
        return;
    }
    _stickman = _templateFactory->Create<StickmanPlayerCharacter>(_gameConfig->StickmanPlayerPref(), levelRoot);
    if (!_stickman) return;
    _stickman->GetNode().SetPose(playerSpawnPoint->Position(), playerSpawnPoint->Rotation());
    if (_signalBus && _skinConfig && _userSave) {
        // A new player has chosen nothing yet: the first skin of the shop is theirs.
        std::string name = _userSave->GetActiveSkinName();
        if (name.empty() && !_skinConfig->PlayerSkinsData().empty()) name = _skinConfig->PlayerSkinsData().front().Name();
        PlayerSkinUpdateSignal skin{_skinConfig->GetPlayerSkinDataByName(name)};
        _signalBus->TryFire(skin);
    }
    if (playerCamera) {
        playerCamera->follow = &_stickman->GetNode();
        playerCamera->lookAt = &_stickman->GetNode();
        playerCamera->SnapToTargets();
    }
    // Connected before StartPlay, so a seating raised during that call is not missed.
    _seated = _stickman->OnSeatInCar.Connect([this] { ProcessPlayerSeated(); });
    _stickman->StartPlay();
}

void TestIslandBootstrap::ProcessPlayerSeated() {
    // Listens for one seating only, so a later one cannot start the car again.
    _seated.Disconnect();
    StartCar();
}

void TestIslandBootstrap::StartCar() {
    _isCarCamera = true;
    if (car) car->StartPlay();
}

// Keeps the stored depth in step with play: after a change to layer 4, StoredLayer returns 4, and
// a start with startLayer at -1 begins there.
void TestIslandBootstrap::ProcessPlatformLayerChanged(const PlatformLayerChangedSignal& signal) {
    if (_progression) _progression->UpdateLevelLayerIdx(_progression->CurrentLevelIdx(), signal.LayerIdx);
}

// Camera priorities as the level controller sets them: the figure's camera
// until it sits, then the car's surface or underground camera.
void TestIslandBootstrap::Update() {
    _levelController.Tick();
    if (car) {
        const bool below = car->GetNode().Position().y < undergroundBelowY;
        // The controller hears only of a crossing, not of the car's position every frame, so a
        // camera side it sets itself lasts until the next crossing.
        if (below != _carBelow) {
            _carBelow = below;
            _levelController.SetCameraUnderground(below);
        }
    }
    const bool underground = _levelController.IsCameraUnderground();
    // Exactly one of the three gets 10 and the others 0: the figure's camera until _isCarCamera is
    // set, then the surface or the underground one. The side is read from the controller, not from
    // _carBelow, so the controller has the last word.
    if (playerCamera) playerCamera->SetPriority(_isCarCamera ? 0 : 10);
    if (followCamera) followCamera->SetPriority(_isCarCamera && !underground ? 10 : 0);
    if (undergroundCamera) undergroundCamera->SetPriority(_isCarCamera && underground ? 10 : 0);
}

void TestIslandBootstrap::OnDestroy() {
    // The flag is static and outlives this component; left true, it would also hold back the state
    // machine in whatever runs next.
    SessionData::LoadFromLoading = false;
    _firstExchange.Disconnect();
    _layerChanged.Disconnect();
    // Cleared only if the model still points to this controller, so one installed by someone else
    // in the meantime stays in place.
    if (_gameModel && _gameModel->CurrentLevelController() == &_levelController) _gameModel->SetLevelController(nullptr);
}

} // namespace game
