/*
 * Passes one registry through the registration functions of the game's modules, so that type names
 * in content lead to their classes. No state is kept here; the registry holds the whole result.
 * The content fuzz target shows the order of use: engine types, then these, and only then a
 * catalogue built on the registry and scanned.
 */
#include "game/GameTypes.h"

#include "engine/content/ComponentRegistry.h"
#include "game/SignalsInstaller.h"
#include "game/core/CoreRegistration.h"
#include "game/economy/ConfigRegistration.h"
#include "game/economy/buildings/BuildingsRegistration.h"
#include "game/level/LevelRegistration.h"
#include "game/save/SaveRegistration.h"
#include "game/services/debug/DebugInstaller.h"
#include "game/services/ServicesRegistration.h"
#include "game/ui/UiRegistration.h"
#include "game/ui/loading/LoadingWindowRegistration.h"
#include "game/vehicle/VehicleRegistration.h"
#include "game/vehicle/input/InputRegistration.h"
#include "game/workers/WorkersRegistration.h"
#include "game/world/WorldRegistration.h"
#include "game/world/elevator/ElevatorRegistration.h"

namespace game {

// One line per module; a new module adds its registration function here.
void RegisterGameTypes(engine::ComponentRegistry& registry) {
    RegisterServicesTypes(registry);
    RegisterSaveTypes(registry);
    RegisterCoreTypes(registry);
    // Registered directly, since this installer draws on the signals of several modules. It goes
    // in through RegisterAsset because BaseInstaller is an engine::Asset, not a component.
    registry.RegisterAsset<SignalsInstaller>("SignalsInstaller");
    RegisterConfigTypes(registry);
    RegisterWorldComponents(registry);
    RegisterElevatorComponents(registry);
    RegisterBuildingComponents(registry);
    RegisterInputComponents(registry);
    RegisterVehicleComponents(registry);
    RegisterWorkersComponents(registry);
    RegisterLevelComponents(registry);
    RegisterUiComponents(registry);
    RegisterLoadingWindowComponents(registry);
    RegisterDebugTypes(registry);
}

} // namespace game
