#include "game/core/loading/SceneLevelLoader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/economy/ILevelLoadData.h"
#include "game/core/loading/BaseLevelDataComponent.h"

namespace game {

engine::Task<ILevelData*> SceneLevelLoader::LoadLevel(const ILevelLoadData& levelLoadData) {
    std::string key = levelLoadData.LoadValue();
    // The old island's unload is deferred to the end of the frame and not awaited.
    TryUnloadActiveLevel();

    std::string error;
    engine::Scene* scene = _world.Scenes().LoadScene(key, engine::ELoadSceneMode::Additive, &error);
    if (!scene) throw std::runtime_error("Can not load island scene '" + key + "': " + error);
    currentSceneInstance = scene;

    // Roots only, in order: a level data component further down is not the level's.
    for (auto& root : scene->Roots())
        if (auto* data = root->GetComponent<BaseLevelDataComponent>()) co_return data;
    throw std::runtime_error("Can't find Level data on level prefab (scene '" + key + "')");
}

void SceneLevelLoader::TryUnloadActiveLevel() {
    if (!currentSceneInstance) return;
    engine::Scene* scene = std::exchange(currentSceneInstance, nullptr);
    // A single-mode load elsewhere may already have taken the scene down.
    auto loaded = _world.Scenes().LoadedScenes();
    if (std::find(loaded.begin(), loaded.end(), scene) != loaded.end()) _world.Scenes().UnloadScene(*scene);
}

} // namespace game
