/*
 * Shows the Game window on entry and hides it on exit.
 */
#include "game/core/states/BaseInGameState.h"

namespace game {

void BaseInGameState::OnEnter(EGameState) { ShowWindow(EWindowType::Game); }
void BaseInGameState::OnExit(EGameState) { HideWindow(EWindowType::Game); }

} // namespace game
