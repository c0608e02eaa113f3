#pragma once
// A test double of the level controller for tests and benchmarks that run a
// piece of the world on its own (platforms, buildings, bots, windows) without
// the game scene: it hands out the island's level data, through which
// platforms find their configuration, and answers the car questions of the
// scenery and the elevator for a car it is given. Every other operation does
// nothing. Nothing a player runs uses it: the game's islands are run by
// LevelController.
#include "engine/scene/Node.h"
#include "game/core/ILevelController.h"
#include "game/core/loading/ILevelData.h"

namespace game {

class PlatformsController;

// Level data that knows nothing but the island's platforms controller.
class StandInLevelData : public ILevelData {
public:
    explicit StandInLevelData(PlatformsController* controller = nullptr) : _controller(controller) {}
    void SetPlatformsController(PlatformsController* controller) { _controller = controller; }
    PlatformsController* GetPlatformsController() override { return _controller; }

private:
    PlatformsController* _controller;
};

class StandInLevelController : public ILevelController {
public:
    ILevelData* LevelData() override { return _levelData; }
    void Initialize(ILevelData* levelData) override { _levelData = levelData; }
    void PreStartLevel() override {}
    void StartLevel() override {}
    void CompleteLevel() override {}
    void FailLevel() override {}
    void RestartLevel() override {}
    void ReviveLevel() override {}
    void ChangeLevel(int) override {}
    void SetPause(bool) override {}
    void SetCameraUnderground(bool value) override { _isCameraUnderground = value; }
    void EnterUpgrades(engine::Node&) override {}
    void EnterHiring() override {}
    void EnterMap() override {}
    void CreateBot(const BotProgressionData&) override {}
    bool IsCarAbove(float yPosition) override { return !_carNode || yPosition <= _carNode->Position().y; }
    bool IsCarUnderSurface() override { return _carNode && _carNode->Position().y < surfaceHeight; }
    DrillCarCharacter* DrillCar() override { return _car; }

    // Car heights below this are under the surface (the level controller's rule).
    float surfaceHeight = 0.6f;
    // `node` is the car's own node (the digging world does not know the car's type).
    void SetCar(DrillCarCharacter* car, engine::Node* node) {
        _car = car;
        _carNode = node;
    }
    bool IsCameraUnderground() const { return _isCameraUnderground; }

private:
    ILevelData* _levelData = nullptr;
    DrillCarCharacter* _car = nullptr;
    engine::Node* _carNode = nullptr;
    bool _isCameraUnderground = false;
};

} // namespace game
