#pragma once
// What game states and scene components may ask of the island's controller
// (the one implementation is LevelController).
namespace engine {
class Node;
}

namespace game {

class DrillCarCharacter;
class ILevelData;
struct BotProgressionData;
class LevelPathData;

class ILevelController {
public:
    virtual ~ILevelController() = default;

    // The current island's level data; null before the first island is handed over.
    virtual ILevelData* LevelData() = 0;
    // Takes over a loaded island's level data.
    virtual void Initialize(ILevelData* levelData) = 0;
    // Creates the island's drill car and stick figure, starts layers and environment.
    virtual void PreStartLevel() = 0;
    // Puts the car in play and creates the hired bots.
    virtual void StartLevel() = 0;
    // No effect in the game; used by the library states only.
    virtual void CompleteLevel() = 0;
    virtual void FailLevel() = 0;
    virtual void RestartLevel() = 0;
    virtual void ReviveLevel() = 0;
    // Leaves for island `index`.
    virtual void ChangeLevel(int index) = 0;
    // No effect in the game (library pause state).
    virtual void SetPause(bool isPause) = 0;
    // Switches the car camera between surface and underground.
    virtual void SetCameraUnderground(bool value) = 0;
    // Opens the upgrade window with the car parked at `anchor`.
    virtual void EnterUpgrades(engine::Node& anchor) = 0;
    virtual void EnterHiring() = 0;
    virtual void EnterMap() = 0;
    // Creates one worker bot for a saved bot record.
    virtual void CreateBot(const BotProgressionData& data) = 0;
    // True without a car, else when `yPosition` is at or below the car's height.
    virtual bool IsCarAbove(float yPosition) = 0;
    // True when there is a car and it is below the surface (height 0.6).
    virtual bool IsCarUnderSurface() = 0;
    // The island's drill car; null before it is created and after the island is left.
    virtual DrillCarCharacter* DrillCar() { return nullptr; }
    // The island's path graph data; null when the island has none.
    virtual const LevelPathData* GetPathData() { return nullptr; }
};

} // namespace game
