/*
 * Runs the menu. Entry settles the island first, loading or unloading it, then brings the menu
 * scene if configured, and shows the window last; exit hides the window and takes the menu scene
 * down. The island load is a task that entry does not wait for, so the level may be initialized
 * after the window is up.
 */
#include "game/core/states/BaseMenuGameState.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/core/ILevelController.h"
#include "game/core/loading/ILevelLoader.h"
#include "game/core/loading/LevelLoadingManager.h"
#include "game/core/loading/LevelModuleSettingsConfig.h"

namespace game {

void BaseMenuGameState::OnEnter(EGameState) {
    // Without a settings config both options count as off: the island is unloaded and no menu
    // scene is loaded.
    bool showLevel = levelModuleSettingsConfig && levelModuleSettingsConfig->ShowLevelInMenu();
    if (showLevel) LoadLevel();
    else TryUnloadLevel();
    if (levelModuleSettingsConfig && levelModuleSettingsConfig->MenuAsScene()) LoadMenuAsScene();
    ShowWindow(EWindowType::Menu);
}

void BaseMenuGameState::OnExit(EGameState) {
    HideWindow(EWindowType::Menu);
    if (levelModuleSettingsConfig && levelModuleSettingsConfig->MenuAsScene()) UnloadMenuAsScene();
}

void BaseMenuGameState::LoadLevel() { LoadLevelAsync().Forget(); }

engine::Task<> BaseMenuGameState::LoadLevelAsync() {
    if (!levelLoader || !levelLoadingManager) throw MissingDependency("level loader");
    const ILevelLoadData& data = levelLoadingManager->GetCurrentLevelLoadData();
    ILevelData* levelData = co_await levelLoader->LoadLevel(data);
    // Without a controller the island stays loaded but is not initialized.
    if (auto* level = LevelController()) level->Initialize(levelData);
}

void BaseMenuGameState::TryUnloadLevel() {
    // A missing loader is no error here, unlike in LoadLevelAsync: there is simply nothing to
    // unload.
    if (levelLoader) levelLoader->TryUnloadActiveLevel();
}

void BaseMenuGameState::LoadMenuAsScene() {
    // An empty scene name turns the menu scene off.
    if (!levelModuleSettingsConfig || levelModuleSettingsConfig->MenuSceneName().empty() || !world) return;
    world->Scenes().LoadScene(levelModuleSettingsConfig->MenuSceneName(), engine::ELoadSceneMode::Single);
}

void BaseMenuGameState::UnloadMenuAsScene() {
    if (!levelModuleSettingsConfig || levelModuleSettingsConfig->MenuSceneName().empty() || !world) return;
    // Found by name because the load kept no pointer; if the scene is already gone, nothing
    // happens.
    if (auto* scene = world->Scenes().FindScene(levelModuleSettingsConfig->MenuSceneName()))
        world->Scenes().UnloadScene(*scene);
}

} // namespace game
