/*
 * Registers the render components and the Material asset under fixed names; scene data picks a
 * component by that string, so changing one breaks the data that uses it.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<DirectionalLight>("DirectionalLight");
    registry.Register<RenderEnvironment>("RenderEnvironment");
    registry.Register<WorldText>("WorldText");
    registry.RegisterAsset<Material>("Material");
}
} // namespace engine
