/*
 * Declares the call that adds the elevator components to a registry.
 */
#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterElevatorComponents(engine::ComponentRegistry& registry);

} // namespace game
