#include "engine/render/RenderRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<DirectionalLight>("DirectionalLight");
    registry.Register<RenderEnvironment>("RenderEnvironment");
    registry.RegisterAsset<Material>("Material");
}
} // namespace engine
