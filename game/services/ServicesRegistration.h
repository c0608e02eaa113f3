#pragma once
// Registers the services module's components and installer assets with the catalogue.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterServicesTypes(engine::ComponentRegistry& registry);

} // namespace game
