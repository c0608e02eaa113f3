/*
 * Keeps at most one island copy up at a time. A load that finds its template destroys the previous
 * copy before building the next one, while a load that does not find it leaves the previous copy
 * standing.
 */
#pragma once
// Islands stored as object templates, copied under the game scene's level root.
#include "game/core/loading/ILevelLoader.h"

namespace engine {
class AssetCatalogue;
class World;
} // namespace engine

namespace game {

class TemplateLevelLoader : public ILevelLoader {
public:
    TemplateLevelLoader(engine::World& world, engine::AssetCatalogue& catalogue) : _world(world), _catalogue(catalogue) {}

    engine::Task<ILevelData*> LoadLevel(const ILevelLoadData& levelLoadData) override;
    // Affects later loads only; an island that is already up is not moved.
    void SetRoot(engine::Node* newRoot) override { root = newRoot; }
    void TryUnloadActiveLevel() override;

    engine::Node* Root() const { return root; }
    engine::Node* CurrentLevelObject() const { return currentLevelObj; }

private:
    engine::World& _world;
    engine::AssetCatalogue& _catalogue;
    engine::Node* root = nullptr;
    // Not owned: the node tree holds the copy. Null while no island is up.
    engine::Node* currentLevelObj = nullptr;
};

} // namespace game
