#pragma once
// Who is running the island right now. The level controller stores itself when
// it is created and the level loader linker stores the game scene's ship; game
// states read both. Nothing here is owned: both belong to the game scene.
namespace game {

class ILevelController;
class ShipController;

class GameDataModel {
public:
    ILevelController* CurrentLevelController() const { return currentLevelController; }
    ShipController* Ship() const { return shipController; }
    void SetLevelController(ILevelController* levelController) { currentLevelController = levelController; }
    void SetShip(ShipController* ship) { shipController = ship; }

private:
    ILevelController* currentLevelController = nullptr;
    ShipController* shipController = nullptr;
};

} // namespace game
