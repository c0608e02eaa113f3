#include "game/core/states/CustomStartGameState.h"

#include <memory>

#include "game/core/ILevelController.h"
#include "game/core/loading/LoadingWindowData.h"
#include "game/common/IUIManager.h"

namespace game {

void CustomStartGameState::OnEnter(EGameState) { LoadLevel(); }

void CustomStartGameState::OnExit(EGameState) {}

void CustomStartGameState::LoadLevel() {
    if (auto* level = LevelController()) level->PreStartLevel();
    // Only the first island after start-up finds the loading window up.
    if (uiManager && uiManager->IsShow(EWindowType::Loading))
        uiManager->UpdateWindow(EWindowType::Loading, std::make_shared<LoadingWindowData>(true, nullptr));
    ShowWindow(EWindowType::Game);
}

} // namespace game
