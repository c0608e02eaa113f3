/*
 * Starts the ship's departure on entry and leaves the next transition to a trigger fired
 * elsewhere.
 */
#include "game/core/states/ShipDepartureState.h"

#include "engine/core/Log.h"
#include "game/core/BaseShipController.h"
#include "game/core/GameDataModel.h"

namespace game {

void ShipDepartureState::OnEnter(EGameState) {
    BaseShipController* ship = gameDataModel ? gameDataModel->Ship() : nullptr;
    // Nothing here fires a trigger, so without a ship the machine stays in this state.
    if (!ship) {
        engine::Log::Error("Game state '" + Key() + "' needs the ship, but the game scene has handed over none", this);
        return;
    }
    ship->Depart();
}

void ShipDepartureState::OnExit(EGameState) {}

} // namespace game
