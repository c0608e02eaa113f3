#pragma once
// Islands stored as object templates, copied under the game scene's level root.
#include "game/core/loading/ILevelLoader.h"

namespace engine {
class World;
}

namespace game {

class TemplateLevelLoader : public ILevelLoader {
public:
    explicit TemplateLevelLoader(engine::World& world) : _world(world) {}

    engine::Task<ILevelData*> LoadLevel(const ILevelLoadData& levelLoadData) override;
    void SetRoot(engine::Node* newRoot) override { root = newRoot; }
    void TryUnloadActiveLevel() override;

    engine::Node* CurrentLevelObject() const { return currentLevelObj; }

private:
    engine::World& _world;
    engine::Node* root = nullptr;
    engine::Node* currentLevelObj = nullptr;
};

} // namespace game
