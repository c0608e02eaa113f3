#include "game/economy/buildings/testing/TestIslandBootstrap.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/ui/Text.h"
#include "engine/signals/SignalBus.h"
#include "game/core/GameDataModel.h"
#include "game/core/SessionData.h"
#include "game/common/IUIManager.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/buildings/EnvironmentManager.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/PlatformsController.h"

namespace game {

void TestIslandBootstrap::Inject(engine::Resolver& r) {
    _gameModel = r.TryResolve<GameDataModel>();
    _signalBus = r.TryResolve<engine::SignalBus>();
    _uiManager = r.TryResolve<IUIManager>();
    _progression = r.TryResolve<IProgressionSaveModel>();
    _userSave = r.TryResolve<IUserSaveModel>();
}

void TestIslandBootstrap::DescribeFields(engine::FieldVisitor& f) {
    f("platformsController", platformsController);
    f("car", car);
    f("followCamera", followCamera);
    f("undergroundCamera", undergroundCamera);
    f("undergroundBelowY", undergroundBelowY);
    f("startLayer", startLayer, 0, PlatformsController::kDeepestLayer);
    f("environmentManager", environmentManager);
    f("shipDeparture", shipDeparture);
    f("hint", hint);
    f("monumentShot", monumentShot);
}

// Before any platform is generated: platforms find their island's
// configuration through the current level controller.
void TestIslandBootstrap::Awake() {
    // The test island runs itself: the island cycle's state machine must not
    // start (it would load island 0 on top of it). The flag says the start-up
    // sequence starts the machine later, which never happens here.
    SessionData::LoadFromLoading = true;
    _levelData.SetPlatformsController(platformsController);
    _levelController.Initialize(&_levelData);
    _levelController.Setup(car, _uiManager, _signalBus, _progression, _userSave, hint);
    if (_signalBus && _signalBus->IsDeclared<FirstExchangeSignal>())
        _firstExchange =
            _signalBus->Subscribe<FirstExchangeSignal>(&_levelController, &TestIslandLevelController::ProcessFirstExchangeReward);
    if (_gameModel) _gameModel->SetLevelController(&_levelController);
    else engine::Log::Error("TestIslandBootstrap: no GameDataModel is bound; platforms will miss their materials", this);
}

void TestIslandBootstrap::Start() {
    if (platformsController) platformsController->StartGeneration(startLayer);
    else engine::Log::Error("TestIslandBootstrap: platformsController is not set", this);
    if (!car) {
        engine::Log::Error("TestIslandBootstrap: car is not set", this);
        return;
    }
    if (environmentManager) {
        const int maxLayer = platformsController ? platformsController->CalculateMaxLayersCount() - 1 : 0;
        environmentManager->Init(startLayer, maxLayer);
    }
    if (shipDeparture && _progression) {
        const int32_t idx = _progression->CurrentLevelIdx();
        const auto& levels = _progression->LevelsProgressionData();
        const bool statueEarned = idx >= 0 && static_cast<size_t>(idx) < levels.size() &&
                                  levels[static_cast<size_t>(idx)].IsRewardEarned(ELevelProgressionReward::UnlockStatue);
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
    car->StartPlay();
    for (engine::VirtualCamera* camera : {followCamera, undergroundCamera}) {
        if (!camera || !car->CameraFollow()) continue;
        camera->follow = car->CameraFollow();
        camera->lookAt = car->CameraFollow();
        camera->SnapToTargets();
    }
    if (undergroundCamera) undergroundCamera->SetPriority(0);
}

// The surface camera keeps priority 10; the underground one rises above it.
void TestIslandBootstrap::Update() {
    _levelController.Tick();
    if (!car || !undergroundCamera) return;
    const bool underground = car->GetNode().Position().y < undergroundBelowY;
    if (underground == _underground) return;
    _underground = underground;
    undergroundCamera->SetPriority(underground ? 11 : 0);
}

void TestIslandBootstrap::OnDestroy() {
    SessionData::LoadFromLoading = false;
    _firstExchange.Disconnect();
    if (_gameModel && _gameModel->CurrentLevelController() == &_levelController) _gameModel->SetLevelController(nullptr);
}

} // namespace game
