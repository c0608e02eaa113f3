#pragma once
namespace engine {
class ComponentRegistry;
// Camera, VirtualCamera.
void RegisterCameraComponents(ComponentRegistry& registry);
} // namespace engine
