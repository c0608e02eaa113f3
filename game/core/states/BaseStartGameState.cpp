/*
 * Brings the level into play: load the island if needed, hand it to the level controller, start
 * it, fire Next. The steps run in a coroutine that OnEnter does not wait for. Awaiting LoadLevel
 * inside it keeps StartLevel behind Initialize.
 */
#include "game/core/states/BaseStartGameState.h"

#include "game/core/ILevelController.h"
#include "game/core/loading/ILevelLoader.h"
#include "game/core/loading/LevelLoadingManager.h"
#include "game/core/loading/LevelModuleSettingsConfig.h"
#include "game/core/states/IGameStateMachine.h"

namespace game {

void BaseStartGameState::OnEnter(EGameState) { Enter().Forget(); }

engine::Task<> BaseStartGameState::Enter() {
    // The menu keeps the level loaded behind it when it shows one.
    bool levelAlreadyLoaded = levelModuleSettingsConfig && levelModuleSettingsConfig->ShowLevelInMenu();
    if (!levelAlreadyLoaded) co_await LoadLevel();
    if (auto* level = LevelController()) level->StartLevel();
    if (gameStateMachine) gameStateMachine->SetTrigger(EGameStatesTrigger::Next);
}

engine::Task<bool> BaseStartGameState::LoadLevel() {
    if (!levelLoader || !levelLoadingManager) throw MissingDependency("level loader");
    ILevelData* levelData = co_await levelLoader->LoadLevel(levelLoadingManager->GetCurrentLevelLoadData());
    if (auto* level = LevelController()) level->Initialize(levelData);
    // The result is always true and Enter ignores it; a missing dependency is reported by
    // throwing.
    co_return true;
}

} // namespace game
