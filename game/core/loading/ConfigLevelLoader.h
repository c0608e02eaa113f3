#pragma once
// Levels described by a configuration asset. Hands out a deep copy of the
// asset's level data; the copy lives until the next configuration level loads,
// so whoever holds the returned pointer keeps a valid object meanwhile.
#include <memory>

#include "game/core/loading/ILevelLoader.h"

namespace engine {
class World;
}

namespace game {

class ConfigLevelLoader : public ILevelLoader {
public:
    explicit ConfigLevelLoader(engine::World& world) : _world(world) {}

    engine::Task<ILevelData*> LoadLevel(const ILevelLoadData& levelLoadData) override;
    void SetRoot(engine::Node*) override {}
    void TryUnloadActiveLevel() override {}

private:
    engine::World& _world;
    std::unique_ptr<ILevelData> _loadedCopy;
};

} // namespace game
