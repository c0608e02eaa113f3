#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The island buildings' component types (factory) and the test island's.
void RegisterBuildingComponents(engine::ComponentRegistry& registry);

} // namespace game
