#pragma once
namespace engine {
class ComponentRegistry;
// Registers the UI component types under their names for prefabs and scenes.
void RegisterUiComponents(ComponentRegistry& registry);
} // namespace engine
