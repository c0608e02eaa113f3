#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// State machine assets, the generic states, and the start-up / level loading
// assets and components, by the names content uses.
void RegisterGameStateTypes(engine::ComponentRegistry& registry);

} // namespace game
