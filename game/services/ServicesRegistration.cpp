/*
 * Registers the pool as a component and the two installers as assets, each under its class name as
 * a string, so renaming a class leaves its registered name unchanged.
 */
#include "game/services/ServicesRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/services/ObjectPool.h"
#include "game/services/ObjectPoolInstaller.h"
#include "game/services/VibrationInstaller.h"

namespace game {

void RegisterServicesTypes(engine::ComponentRegistry& registry) {
    registry.Register<ObjectPool>("ObjectPool");
    registry.RegisterAsset<ObjectPoolInstaller>("ObjectPoolInstaller");
    registry.RegisterAsset<VibrationInstaller>("VibrationInstaller");
}

} // namespace game
