#include "game/core/states/ShipArrivingState.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/common/IUIManager.h"
#include "game/core/BaseShipController.h"
#include "game/core/GameDataModel.h"
#include "game/core/loading/LoadingWindowData.h"

namespace game {

void ShipArrivingState::OnEnter(EGameState) {
    // On the first start the loading cover has hidden the island's load; it
    // says it is done and goes now, so the player watches the ship sail in
    // instead of a loading text for the whole voyage.
    if (uiManager && uiManager->IsShow(EWindowType::Loading))
        uiManager->UpdateWindow(EWindowType::Loading, std::make_shared<LoadingWindowData>(true, nullptr));
    BaseShipController* ship = gameDataModel ? gameDataModel->Ship() : nullptr;
    if (!ship) {
        engine::Log::Error("Game state '" + Key() + "' needs the ship, but the game scene has handed over none", this);
        return;
    }
    ship->Arrive();
}

void ShipArrivingState::OnExit(EGameState) {}

} // namespace game
