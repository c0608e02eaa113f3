/*
 * Makes the save installers known to the component registry under literal names, so renaming a
 * class in code leaves its registered name unchanged.
 */
#include "game/save/SaveRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/save/ExampleSaveDataInstaller.h"
#include "game/save/SaveInstallers.h"

namespace game {

void RegisterSaveTypes(engine::ComponentRegistry& registry) {
    registry.RegisterAsset<SaveModuleInstaller>("SaveModuleInstaller");
    registry.RegisterAsset<SaveDataInstaller>("SaveDataInstaller");
    registry.RegisterAsset<ExampleSaveDataInstaller>("ExampleSaveDataInstaller");
}

} // namespace game
