#include "game/save/SaveInstallers.h"

#include <cstdlib>

#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/economy/LevelsConfig.h"
#include "game/economy/SkinConfig.h"
#include "game/save/ProgressionSaveDecorator.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/SaveDataModel.h"
#include "game/save/UserSaveDecorator.h"
#include "game/save/UserSaveModel.h"

namespace game {

std::filesystem::path DefaultPersistentDataFolder() {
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
}

void SaveDataInstaller::InstallBindings(engine::Container& container) const {
    SaveDataModel& store = container.Resolve<SaveDataModel>();
    store.RegisterSave(std::make_unique<UserSaveModel>());
    UserSaveModel* user = &store.Get<UserSaveModel>();
    container.Bind<IUserSaveModel>()
        .FromMethod([user](engine::Resolver& r) {
            return std::make_unique<UserSaveDecorator>(*user, r.TryResolve<engine::SignalBus>(), r.TryResolve<SkinConfig>());
        })
        .AsSingle();

    store.RegisterSave(std::make_unique<ProgressionSaveModel>());
    ProgressionSaveModel* progression = &store.Get<ProgressionSaveModel>();
    container.Bind<IProgressionSaveModel>()
        .FromMethod([progression](engine::Resolver& r) {
            return std::make_unique<ProgressionSaveDecorator>(*progression, r.TryResolve<LevelsConfig>(),
                                                              r.TryResolve<engine::SignalBus>(), r.TryResolve<SkinConfig>());
        })
        .AsSingle();
}

} // namespace game
