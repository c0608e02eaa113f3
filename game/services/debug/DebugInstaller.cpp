#include "game/services/debug/DebugInstaller.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/debug/DebugPanel.h"
#include "engine/di/Container.h"
#include "game/services/debug/DebugOptions.h"

namespace game {

void DebugInstaller::InstallBindings(engine::Container& container) const {
    InstallFor(container, engine::DebugPanel::Available());
}

void DebugInstaller::InstallFor(engine::Container& container, bool developmentBuild) {
    if (!developmentBuild) return;
    // Eager, so the panel exists for the window even before anything asks for an option.
    container.Bind<engine::DebugPanel>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<DebugOptions>().AsSingle();
}

void RegisterDebugTypes(engine::ComponentRegistry& registry) {
    registry.RegisterAsset<DebugInstaller>("DebugInstaller");
}

} // namespace game
