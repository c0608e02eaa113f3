#pragma once
// The one ILevelLoader of the game: dispatches each load to the loader of the
// record's kind. Owns its three loaders for the whole run.
#include <memory>

#include "game/core/loading/ConfigLevelLoader.h"
#include "game/core/loading/SceneLevelLoader.h"
#include "game/core/loading/TemplateLevelLoader.h"

namespace engine {
class Resolver;
}

namespace game {

class LevelLoaderDecorator : public ILevelLoader {
public:
    LevelLoaderDecorator(engine::World& world, engine::AssetCatalogue& catalogue);
    explicit LevelLoaderDecorator(engine::Resolver& resolver);

    engine::Task<ILevelData*> LoadLevel(const ILevelLoadData& levelLoadData) override;
    // Only object-template levels need a parent.
    void SetRoot(engine::Node* root) override;
    void TryUnloadActiveLevel() override;

    SceneLevelLoader& Scenes() { return *sceneLevelLoader; }
    TemplateLevelLoader& Templates() { return *templateLevelLoader; }

private:
    std::unique_ptr<ConfigLevelLoader> configLevelLoader;
    std::unique_ptr<TemplateLevelLoader> templateLevelLoader;
    std::unique_ptr<SceneLevelLoader> sceneLevelLoader;
};

} // namespace game
