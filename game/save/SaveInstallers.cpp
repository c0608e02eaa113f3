/*
 * Wires the save store into the container in two stages. The first installer binds the store and
 * PendingSaveWrites through factories. The second resolves that store, attaches the write-status
 * listener, registers the two documents, which loads them, and binds the gameplay interfaces to
 * decorators around them. The store owns the documents, and the decorator factories capture plain
 * pointers to them, so the store must outlive the decorators.
 */
#include "game/save/SaveInstallers.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/economy/LevelsConfig.h"
#include "game/economy/SkinConfig.h"
#include "game/save/PendingSaveWrites.h"
#include "game/save/ProgressionSaveDecorator.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/SaveDataModel.h"
#include "game/save/SaveSignals.h"
#include "game/save/UserSaveDecorator.h"
#include "game/save/UserSaveModel.h"

namespace game {

std::filesystem::path DefaultPersistentDataFolder() {
    // A variable that is set but empty counts as unset. With XDG_DATA_HOME empty and HOME=/home/p,
    // the result is /home/p/.local/share/drill-isles.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "drill-isles";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "drill-isles";
    return std::filesystem::current_path() / "drill-isles-data";
}

void SaveModuleInstaller::InstallBindings(engine::Container& container) const {
    container.Bind<SaveDataModel>()
        .FromMethod([](engine::Resolver& r) {
            const PersistentDataFolder* folder = r.TryResolve<PersistentDataFolder>();
            return std::make_unique<SaveDataModel>(folder ? folder->path : DefaultPersistentDataFolder());
        })
        .AsSingle();
    container.Bind<PendingSaveWrites>()
        .FromMethod([](engine::Resolver& r) { return std::make_unique<PendingSaveWrites>(&r.Resolve<SaveDataModel>()); })
        .AsSingle();
}

void SaveDataInstaller::InstallBindings(engine::Container& container) const {
    SaveDataModel& store = container.Resolve<SaveDataModel>();
    // The listener is attached before any document registers, because registering may already
    // write a first file, and a failure there has to reach the bus too. Without a bus the store
    // runs with no listener.
    if (auto* bus = container.TryResolve<engine::SignalBus>()) {
        // A failed write never stops the game; the player sees a notice while
        // the files are behind (the HUD follows this signal, declared with the others).
        store.SetWriteStatusListener([bus](const SaveWriteStatus& status) {
            SaveWriteStatusSignal signal{status.failing, status.file, status.reason};
            bus->TryFire(signal);
            // The listener runs only when the failing flag changes, so a false flag here means
            // that writes have recovered.
            if (!status.failing) engine::Log::Info("Saves are written again");
        });
    }
    store.RegisterSave(std::make_unique<UserSaveModel>());
    // The unique_ptr was moved into the store, so the document is fetched back by type. The
    // factory below captures this pointer.
    UserSaveModel* user = &store.Get<UserSaveModel>();
    container.Bind<IUserSaveModel>()
        .FromMethod([user](engine::Resolver& r) {
            return std::make_unique<UserSaveDecorator>(*user, r.TryResolve<engine::SignalBus>(), r.TryResolve<SkinConfig>());
        })
        .AsSingle();

    auto progressionDocument = std::make_unique<ProgressionSaveModel>();
    // The configuration assets are installed first, so the islands that exist
    // bound a loaded MALI.
    if (const auto* levels = container.TryResolve<LevelsConfig>())
        progressionDocument->SetIslandCount(static_cast<int32_t>(levels->sceneLevelsConfig().Levels().size()));
    // This call loads the file, so the island count must be set before it. Afterwards
    // progressionDocument is empty and the store holds the document.
    store.RegisterSave(std::move(progressionDocument));
    ProgressionSaveModel* progression = &store.Get<ProgressionSaveModel>();
    container.Bind<IProgressionSaveModel>()
        .FromMethod([progression](engine::Resolver& r) {
            return std::make_unique<ProgressionSaveDecorator>(*progression, r.TryResolve<LevelsConfig>(),
                                                              r.TryResolve<engine::SignalBus>(), r.TryResolve<SkinConfig>());
        })
        .AsSingle();
}

} // namespace game
