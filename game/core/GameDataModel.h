#pragma once
// Who is running the island right now. The level controller stores itself when
// it is created and the level loader linker stores the game scene's ship; game
// states read both. Nothing here is owned: both belong to the game scene.
namespace game {

class BaseShipController;
class ILevelController;

class GameDataModel {
public:
    ILevelController* CurrentLevelController() const { return currentLevelController; }
    BaseShipController* Ship() const { return shipController; }
    void SetLevelController(ILevelController* levelController) { currentLevelController = levelController; }
    void SetShip(BaseShipController* ship) { shipController = ship; }

private:
    ILevelController* currentLevelController = nullptr;
    BaseShipController* shipController = nullptr;
};

} // namespace game
