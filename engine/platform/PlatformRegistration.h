#pragma once
namespace engine {
class ComponentRegistry;
// DemoOrbit.
void RegisterPlatformComponents(ComponentRegistry& registry);
} // namespace engine
