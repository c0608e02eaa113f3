/*
 * Binds the object pool and the vibration manager as single instances in the container. The two
 * bindings don't depend on each other.
 */
#include "engine/di/Container.h"
#include "engine/core/Log.h"
#include "game/services/IVibrationManager.h"
#include "game/services/ObjectPool.h"
#include "game/services/ObjectPoolInstaller.h"
#include "game/services/VibrationInstaller.h"
#include "game/services/VibrationManager.h"

namespace game {

void ObjectPoolInstaller::InstallBindings(engine::Container& container) const {
    // Without a template nothing is bound; the error names the installer by its key.
    if (!poolTemplate) {
        engine::Log::Error("ObjectPoolInstaller " + Key() + ": poolTemplate is not set", this);
        return;
    }
    container.Bind<ObjectPool>().FromComponentInNewPrefab(poolTemplate).AsSingle();
}

void VibrationInstaller::InstallBindings(engine::Container& container) const {
    // TryResolve keeps the rumble device optional, since VibrationManager accepts a null device
    // and then does nothing.
    container.Bind<IVibrationManager>()
        .FromMethod([](engine::Resolver& r) { return std::make_unique<VibrationManager>(r.TryResolve<engine::IRumble>()); })
        .AsSingle();
}

} // namespace game
