#pragma once

namespace engine {

class ComponentRegistry;

// "Prefab" and "Scene".
void RegisterContentTypes(ComponentRegistry& registry);

} // namespace engine
