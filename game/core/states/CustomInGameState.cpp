/*
 * Starts the level on entry and hides the Game window on exit; CustomStartGameState is what shows
 * that window.
 */
#include "game/core/states/CustomInGameState.h"

#include "game/core/ILevelController.h"

namespace game {

void CustomInGameState::OnEnter(EGameState) {
    if (auto* level = LevelController()) level->StartLevel();
}

void CustomInGameState::OnExit(EGameState) { HideWindow(EWindowType::Game); }

} // namespace game
