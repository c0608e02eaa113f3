#pragma once
// Islands stored as scenes, loaded additively into the game scene. At most one
// is held; loading the next one first starts unloading the previous one.
#include "game/core/loading/ILevelLoader.h"

namespace engine {
class Scene;
class World;
} // namespace engine

namespace game {

class SceneLevelLoader : public ILevelLoader {
public:
    explicit SceneLevelLoader(engine::World& world) : _world(world) {}

    engine::Task<ILevelData*> LoadLevel(const ILevelLoadData& levelLoadData) override;
    void SetRoot(engine::Node* root) override {} // scenes are roots of their own
    void TryUnloadActiveLevel() override;

    engine::Scene* CurrentSceneInstance() const { return currentSceneInstance; }

private:
    engine::World& _world;
    engine::Scene* currentSceneInstance = nullptr;
};

} // namespace game
