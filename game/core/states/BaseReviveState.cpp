/*
 * Revives the level, then fires Next. Next fires even without a level controller, so the flow does
 * not stall here.
 */
#include "game/core/states/BaseReviveState.h"

#include "game/core/ILevelController.h"
#include "game/core/states/IGameStateMachine.h"

namespace game {

void BaseReviveState::OnEnter(EGameState) {
    if (auto* level = LevelController()) level->ReviveLevel();
    if (gameStateMachine) gameStateMachine->SetTrigger(EGameStatesTrigger::Next);
}

} // namespace game
