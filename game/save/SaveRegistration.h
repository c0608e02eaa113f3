#pragma once
// Registers the save module's installer assets with the content catalogue.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterSaveTypes(engine::ComponentRegistry& registry);

} // namespace game
