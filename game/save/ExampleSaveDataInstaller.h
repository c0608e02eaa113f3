#pragma once
// Registers the example document with the save store (loading or creating its
// file now) and binds one decorator under IExampleSaveInfo,
// IExampleProgressSaveData and itself. Runs after SaveModuleInstaller; the
// game does not list it, as nothing depends on the example.
#include "game/common/BaseInstaller.h"

namespace game {

class ExampleSaveDataInstaller : public BaseInstaller {
public:
    void InstallBindings(engine::Container& container) const override;
};

} // namespace game
