/*
 * Routes each load to one of three loaders by the record's type, and passes root and unload
 * requests to those that act on them.
 */
#include "game/core/loading/LevelLoaderDecorator.h"

#include "engine/content/AssetCatalogue.h"
#include "engine/di/Resolver.h"
#include "engine/scene/World.h"
#include "game/economy/ILevelLoadData.h"

namespace game {

LevelLoaderDecorator::LevelLoaderDecorator(engine::World& world, engine::AssetCatalogue& catalogue)
    : configLevelLoader(std::make_unique<ConfigLevelLoader>(world, catalogue)),
      templateLevelLoader(std::make_unique<TemplateLevelLoader>(world, catalogue)),
      sceneLevelLoader(std::make_unique<SceneLevelLoader>(world)) {}

// Needs the world and the catalogue bound in the container, which GameBoot does before installing.
LevelLoaderDecorator::LevelLoaderDecorator(engine::Resolver& resolver)
    : LevelLoaderDecorator(resolver.Resolve<engine::World>(), resolver.Resolve<engine::AssetCatalogue>()) {}

engine::Task<ILevelData*> LevelLoaderDecorator::LoadLevel(const ILevelLoadData& levelLoadData) {
    switch (levelLoadData.LevelLoadType()) {
    case ELevelLoadType::Scene: return sceneLevelLoader->LoadLevel(levelLoadData);
    case ELevelLoadType::Template: return templateLevelLoader->LoadLevel(levelLoadData);
    // Every type other than Scene and Template is treated as a configuration level. The chosen
    // loader's task is returned as it is, so its exceptions reach the caller unchanged.
    default: return configLevelLoader->LoadLevel(levelLoadData);
    }
}

void LevelLoaderDecorator::SetRoot(engine::Node* root) { templateLevelLoader->SetRoot(root); }

void LevelLoaderDecorator::TryUnloadActiveLevel() {
    // Which loader brought in the active level is not tracked, so both are asked. The
    // configuration loader is left out because its unload does nothing.
    templateLevelLoader->TryUnloadActiveLevel();
    sceneLevelLoader->TryUnloadActiveLevel();
}

} // namespace game
