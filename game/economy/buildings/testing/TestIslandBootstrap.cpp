#include "game/economy/buildings/testing/TestIslandBootstrap.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "game/core/GameDataModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/PlatformsController.h"

namespace game {

void TestIslandBootstrap::Inject(engine::Resolver& r) { _gameModel = r.TryResolve<GameDataModel>(); }

void TestIslandBootstrap::DescribeFields(engine::FieldVisitor& f) {
    f("platformsController", platformsController);
    f("car", car);
    f("followCamera", followCamera);
    f("undergroundCamera", undergroundCamera);
    f("undergroundBelowY", undergroundBelowY);
    f("startLayer", startLayer, 0, PlatformsController::kDeepestLayer);
}

// Before any platform is generated: platforms find their island's
// configuration through the current level controller.
void TestIslandBootstrap::Awake() {
    _levelData.SetPlatformsController(platformsController);
    _levelController.Initialize(&_levelData);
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
    if (!car || !undergroundCamera) return;
    const bool underground = car->GetNode().Position().y < undergroundBelowY;
    if (underground == _underground) return;
    _underground = underground;
    undergroundCamera->SetPriority(underground ? 11 : 0);
}

void TestIslandBootstrap::OnDestroy() {
    if (_gameModel && _gameModel->CurrentLevelController() == &_levelController) _gameModel->SetLevelController(nullptr);
}

} // namespace game
