#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The island buildings' component types: the factory and its sign, the buy
// zones, the garage, office, monument and pier, and the environment manager.
void RegisterBuildingComponents(engine::ComponentRegistry& registry);

} // namespace game
