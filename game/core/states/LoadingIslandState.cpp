#include "game/core/states/LoadingIslandState.h"

#include <fmt/format.h>

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/economy/ILevelLoadData.h"
#include "game/core/loading/ILevelLoader.h"
#include "game/core/loading/LevelLoadingManager.h"
#include "game/core/loading/LoadingWindowData.h"
#include "game/common/IUIManager.h"

namespace game {

void LoadingIslandState::OnEnter(EGameState) { LoadIsland().Forget(); }

engine::Task<> LoadingIslandState::LoadIsland() {
    if (!levelLoader || !levelLoadingManager) throw MissingDependency("level loader");
    // Scenes opened on their own for development (the demo, the figure line-up)
    // have no level controller: an island loaded into them would have no one to run it.
    if (!gameDataModel || !gameDataModel->CurrentLevelController()) {
        engine::Log::Info("No level controller in the loaded scenes; no island is loaded", this);
        co_return;
    }
    const int32_t index = levelLoadingManager->CurrentLevelIdx();
    std::string key;
    ILevelData* levelData = nullptr;
    std::string failure;
    // A failed load used to leave the player in front of an endless loading
    // text with nothing in the log worth reading; say once what went wrong.
    try {
        const ILevelLoadData& data = levelLoadingManager->GetCurrentLevelLoadData();
        key = data.LoadValue();
        levelData = co_await levelLoader->LoadLevel(data);
    } catch (const engine::TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        ReportLoadFailed(index, key, failure);
        co_return;
    }
    // The island's shaders are built now, behind the loading window, not in
    // the first frames that show it.
    if (world)
        if (auto* renderer = world->FindSystem<engine::RenderSystem>()) renderer->PrepareShaders();
    if (auto* level = LevelController()) level->Initialize(levelData);
}

void LoadingIslandState::ReportLoadFailed(int32_t islandIndex, const std::string& sceneKey,
                                          const std::string& reason) {
    engine::Log::Error(fmt::format("Island {} (scene '{}') could not be loaded: {}", islandIndex,
                                   sceneKey.empty() ? "?" : sceneKey, reason),
                       this);
    if (!uiManager) return;
    auto data = std::make_shared<LoadingWindowData>(false, nullptr);
    data->ErrorText = kLoadFailedText;
    if (uiManager->IsShow(EWindowType::Loading)) uiManager->UpdateWindow(EWindowType::Loading, data);
    else uiManager->Show(EWindowType::Loading, data);
}

} // namespace game
