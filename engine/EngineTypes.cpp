/*
 * Fills the caller's component registry by handing it to each engine module's registration
 * function in turn. It keeps no state of its own, so what content can use depends on this call
 * having run on the same registry before that content is loaded.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/camera/CameraRegistration.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/PlatformRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"

namespace engine {

// One line per module; a new module adds its registration function here.
void RegisterEngineTypes(ComponentRegistry& registry) {
    RegisterContentTypes(registry);
    RegisterAnimComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterCameraComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    RegisterPlatformComponents(registry);
}

} // namespace engine
