#pragma once
// Registers the configuration assets (GameConfig, SkinConfig, LevelsConfig)
// with the content catalogue, so "type": "GameConfig" files load.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterConfigTypes(engine::ComponentRegistry& registry);

} // namespace game
