#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The composition root's assets: the installers and their lists, BootConfig,
// and the state machine and level loading types of this module.
void RegisterCoreTypes(engine::ComponentRegistry& registry);

} // namespace game
