#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Every game module's component and asset types, by the names content uses.
// Engine types come from engine::RegisterEngineTypes.
void RegisterGameTypes(engine::ComponentRegistry& registry);

} // namespace game
