/*
 * Shows the Win window on entry and hides it on exit.
 */
#include "game/core/states/BaseWinState.h"

namespace game {

void BaseWinState::OnEnter(EGameState) { ShowWindow(EWindowType::Win); }
void BaseWinState::OnExit(EGameState) { HideWindow(EWindowType::Win); }

} // namespace game
