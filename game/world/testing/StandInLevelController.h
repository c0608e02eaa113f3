#pragma once
// A level controller for tests and the test island until the real one exists:
// it only hands out the island's level data, through which platforms find
// their configuration. Every other operation does nothing.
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
    void SetCameraUnderground(bool) override {}
    void EnterUpgrades(engine::Node&) override {}
    void EnterHiring() override {}
    void EnterMap() override {}
    void CreateBot(const BotProgressionData&) override {}
    bool IsCarAbove(float) override { return false; }
    bool IsCarUnderSurface() override { return false; }

private:
    ILevelData* _levelData = nullptr;
};

} // namespace game
