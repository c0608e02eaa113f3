/*
 * Registers DemoOrbit with the given component registry under the text name "DemoOrbit".
 */
#include "engine/platform/PlatformRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/DemoOrbit.h"

namespace engine {
void RegisterPlatformComponents(ComponentRegistry& registry) { registry.Register<DemoOrbit>("DemoOrbit"); }
} // namespace engine
