/*
 * Puts the example document into the save store and binds a decorator over it. The store must
 * already be resolvable from the container.
 */
#include "game/save/ExampleSaveDataInstaller.h"

#include <memory>

#include "engine/di/Container.h"
#include "game/save/ExampleProgressData.h"
#include "game/save/ExampleProgressDataDecorator.h"
#include "game/save/SaveDataModel.h"

namespace game {

void ExampleSaveDataInstaller::InstallBindings(engine::Container& container) const {
    SaveDataModel& store = container.Resolve<SaveDataModel>();
    store.RegisterSave(std::make_unique<ExampleProgressData>());
    // The factory captures this pointer, so the stored document must outlive the decorator built
    // from it.
    ExampleProgressData* data = &store.Get<ExampleProgressData>();
    container.Bind<ExampleProgressDataDecorator, IExampleSaveInfo, IExampleProgressSaveData>()
        .FromMethod([data](engine::Resolver&) { return std::make_unique<ExampleProgressDataDecorator>(*data); })
        .AsSingle();
}

} // namespace game
