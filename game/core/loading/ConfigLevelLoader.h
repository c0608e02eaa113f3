#pragma once
// Levels described by a configuration asset. Hands out a deep copy of the
// asset's level data; the copy lives until the next configuration level loads,
// so whoever holds the returned pointer keeps a valid object meanwhile.
#include <memory>

#include "game/core/loading/ILevelData.h"

#include "game/core/loading/ILevelLoader.h"

namespace engine {
class AssetCatalogue;
class World;
} // namespace engine

namespace game {

class ConfigLevelLoader : public ILevelLoader {
public:
    ConfigLevelLoader(engine::World& world, engine::AssetCatalogue& catalogue) : _world(world), _catalogue(catalogue) {}

    engine::Task<ILevelData*> LoadLevel(const ILevelLoadData& levelLoadData) override;
    void SetRoot(engine::Node*) override {}
    void TryUnloadActiveLevel() override {}

private:
    engine::World& _world;
    engine::AssetCatalogue& _catalogue;
    std::unique_ptr<ILevelData> _loadedCopy;
};

} // namespace game
