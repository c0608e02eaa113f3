/*
 * Declares the registration function; a forward declaration of the registry is enough here.
 */
#pragma once
namespace engine {
class ComponentRegistry;
}
namespace game {
void RegisterLoadingWindowComponents(engine::ComponentRegistry& registry);
} // namespace game
