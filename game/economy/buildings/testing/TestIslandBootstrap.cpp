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
    f("startLayer", startLayer);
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
    if (followCamera && car->CameraFollow()) {
        followCamera->follow = car->CameraFollow();
        followCamera->lookAt = car->CameraFollow();
        followCamera->SnapToTargets();
    }
}

void TestIslandBootstrap::OnDestroy() {
    if (_gameModel && _gameModel->CurrentLevelController() == &_levelController) _gameModel->SetLevelController(nullptr);
}

} // namespace game
