/*
 * Registers the two camera component types with the given registry, each under the string name
 * that identifies it there.
 */
#include "engine/camera/CameraRegistration.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {
void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<VirtualCamera>("VirtualCamera");
}
} // namespace engine
