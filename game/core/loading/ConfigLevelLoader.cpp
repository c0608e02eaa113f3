/*
 * Turns a configuration asset into level data owned by this loader, throwing when the asset or its
 * data is missing.
 */
#include "game/core/loading/ConfigLevelLoader.h"

#include <stdexcept>
#include <string>

#include "engine/content/AssetCatalogue.h"
#include "game/economy/ILevelLoadData.h"
#include "game/core/loading/BaseLevelDataConfig.h"

namespace game {

engine::Task<ILevelData*> ConfigLevelLoader::LoadLevel(const ILevelLoadData& levelLoadData) {
    std::string key = levelLoadData.LoadValue();
    std::string error;
    auto* config = _catalogue.TryGet<BaseLevelDataConfig>(key, &error);
    if (!config) throw std::runtime_error("Can't find Level data on level config '" + key + "': " + error);
    // Cloned before the release, because `config` belongs to the catalogue. The member is replaced
    // only after the null check, so a failed load leaves the previous level's copy alive.
    std::unique_ptr<ILevelData> copy = config->CloneLevelData();
    _catalogue.Release(key);
    if (!copy) throw std::runtime_error("Can't find Level data on level config '" + key + "'");
    _loadedCopy = std::move(copy);
    co_return _loadedCopy.get();
}

} // namespace game
