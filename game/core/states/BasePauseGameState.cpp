/*
 * Pauses the level and shows the Pause window, and undoes both on exit. Without a level controller
 * the window still comes and goes.
 */
#include "game/core/states/BasePauseGameState.h"

#include "game/core/ILevelController.h"

namespace game {

void BasePauseGameState::OnEnter(EGameState) {
    if (auto* level = LevelController()) level->SetPause(true);
    ShowWindow(EWindowType::Pause);
}

void BasePauseGameState::OnExit(EGameState) {
    if (auto* level = LevelController()) level->SetPause(false);
    HideWindow(EWindowType::Pause);
}

} // namespace game
