#pragma once
// Registers the vehicle module's component types (character framework, drill
// car, drill heads) with the content loader. The input types have their own
// registration (RegisterInputComponents).
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterVehicleComponents(engine::ComponentRegistry& registry);

} // namespace game
