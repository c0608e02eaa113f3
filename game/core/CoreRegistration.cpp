/*
 * Ties this module's asset classes to their names in content, then hands the same registry on for
 * the state types. The strings are what a content file gives as its "type", so renaming a class
 * must leave its string as it is.
 */
#include "game/core/CoreRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/BootConfig.h"
#include "game/core/ConfigsInstaller.h"
#include "game/core/LevelModuleInstaller.h"
#include "game/core/ProjectInstallerValuesConfig.h"
#include "game/core/ProjectInstallersConfig.h"
#include "game/core/states/GameStatesRegistration.h"

namespace game {

void RegisterCoreTypes(engine::ComponentRegistry& registry) {
    registry.RegisterAsset<BootConfig>("BootConfig");
    registry.RegisterAsset<ProjectInstallersConfig>("ProjectInstallersConfig");
    registry.RegisterAsset<ProjectInstallerValuesConfig>("ProjectInstallerValuesConfig");
    registry.RegisterAsset<ConfigsInstaller>("ConfigsInstaller");
    registry.RegisterAsset<LevelModuleInstaller>("LevelModuleInstaller");
    RegisterGameStateTypes(registry);
}

} // namespace game
