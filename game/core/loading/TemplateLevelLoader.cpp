#include "game/core/loading/TemplateLevelLoader.h"

#include <stdexcept>
#include <string>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/Prefab.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/economy/ILevelLoadData.h"
#include "game/core/loading/BaseLevelDataComponent.h"

namespace game {

engine::Task<ILevelData*> TemplateLevelLoader::LoadLevel(const ILevelLoadData& levelLoadData) {
    std::string key = levelLoadData.LoadValue();
    std::string error;
    engine::Prefab* level = _catalogue.TryGet<engine::Prefab>(key, &error);
    if (!level) throw std::runtime_error("Can not load level template '" + key + "': " + error);

    TryUnloadActiveLevel();

    std::unique_ptr<engine::Node> copy = level->Build(&error);
    // The copy is whole and independent of its template from here on.
    _catalogue.Release(key);
    if (!copy) throw std::runtime_error("Can not build level template '" + key + "': " + error);
    engine::Node* node = nullptr;
    if (root) {
        node = root->AddChild(std::move(copy));
    } else {
        // No level root set yet: the copy goes to the root of the last loaded scene.
        auto scenes = _world.Scenes().LoadedScenes();
        node = scenes.back()->AddRoot(std::move(copy));
    }
    currentLevelObj = node;

    if (auto* data = node->GetComponent<BaseLevelDataComponent>()) co_return data;
    throw std::runtime_error("Can't find Level data on level prefab (template '" + key + "')");
}

void TemplateLevelLoader::TryUnloadActiveLevel() {
    if (!currentLevelObj) return;
    std::exchange(currentLevelObj, nullptr)->Destroy();
}

} // namespace game
