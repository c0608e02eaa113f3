#pragma once
// Registers the digging world's component and asset types with the content loader.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterWorldComponents(engine::ComponentRegistry& registry);

} // namespace game
