#pragma once
namespace engine {
class ComponentRegistry;
// MeshRenderer, DirectionalLight, RenderEnvironment; the Material asset type.
void RegisterRenderComponents(ComponentRegistry& registry);
} // namespace engine
