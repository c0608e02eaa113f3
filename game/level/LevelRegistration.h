#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The level controller, the island's level data, the ship and its deck cars.
void RegisterLevelComponents(engine::ComponentRegistry& registry);

} // namespace game
