/*
 * Shows the Lose window on entry and hides it on exit.
 */
#include "game/core/states/BaseFailState.h"

namespace game {

void BaseFailState::OnEnter(EGameState) { ShowWindow(EWindowType::Lose); }
void BaseFailState::OnExit(EGameState) { HideWindow(EWindowType::Lose); }

} // namespace game
