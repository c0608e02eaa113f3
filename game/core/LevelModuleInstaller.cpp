/*
 * Binds the level module into the project container: settings, signals, loader, loading manager
 * and data model. The signal bus must already be bound, which ProjectInstallersConfig does before
 * it runs any installer.
 */
#include "game/core/LevelModuleInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/core/GameDataModel.h"
#include "game/core/LevelModuleSignals.h"
#include "game/economy/LevelsConfig.h"
#include "game/core/loading/LevelLoaderDecorator.h"
#include "game/core/loading/LevelLoadingManager.h"
#include "game/save/IProgressionSaveModel.h"

namespace game {

void LevelModuleInstaller::InstallBindings(engine::Container& container) const {
    // A missing settings asset is logged and skipped, so the remaining bindings are still made.
    // The cast is needed because this method is const while the binding takes a mutable pointer.
    if (levelModuleSettingsConfig)
        container.Bind<LevelModuleSettingsConfig>()
            .FromInstance(const_cast<LevelModuleSettingsConfig*>(levelModuleSettingsConfig.get()))
            .AsSingle();
    else
        engine::Log::Error("LevelModuleInstaller: levelModuleSettingsConfig is not set", this);

    DeclareSignals(container.Resolve<engine::SignalBus>());

    container.Bind<ILevelLoader>().To<LevelLoaderDecorator>().AsSingle();
    container.Bind<LevelLoadingManager>()
        .FromMethod([](engine::Resolver& r) {
            // The save model and levels config are resolved when the container runs this function,
            // not while the binding is being written.
            return std::make_unique<LevelLoadingManager>(r.Resolve<IProgressionSaveModel>(), r.Resolve<LevelsConfig>());
        })
        .AsSingle();

    container.Bind<GameDataModel>().AsSingle();
}

void LevelModuleInstaller::DeclareSignals(engine::SignalBus& bus) {
    bus.Declare<StartLevelSignal>();
    bus.Declare<RestartLevelSignal>();
    bus.Declare<ReviveLevelSignal>();
    bus.Declare<LoseLevelSignal>();
    bus.Declare<WinLevelSignal>();
}

} // namespace game
