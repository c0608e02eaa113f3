#pragma once
// Development builds: binds the debug options panel (the window draws it) and
// DebugOptions under itself and its container roles, so its Initialize puts
// the options on the panel at start-up. Release builds bind nothing, and
// nothing in the game may depend on either binding.
#include "game/common/BaseInstaller.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class DebugInstaller : public BaseInstaller {
public:
    void InstallBindings(engine::Container& container) const override;
    // What InstallBindings does for a build of the given kind; tests choose the kind.
    static void InstallFor(engine::Container& container, bool developmentBuild);
};

// Registers the debug module's installer with the catalogue.
void RegisterDebugTypes(engine::ComponentRegistry& registry);

} // namespace game
