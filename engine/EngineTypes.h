#pragma once

namespace engine {

class ComponentRegistry;

// Every engine module's component and asset types (Prefab, Scene, colliders,
// renderers, cameras, UI, animators...). The game adds its own after this.
void RegisterEngineTypes(ComponentRegistry& registry);

} // namespace engine
