#pragma once
// The level module: its settings, the five level-module signals, the level
// loader and loading manager, and the GameDataModel holder.
#include "engine/content/FieldVisitor.h"
#include "game/common/BaseInstaller.h"
#include "game/core/loading/LevelModuleSettingsConfig.h"

namespace engine {
class SignalBus;
}

namespace game {

class LevelModuleInstaller : public BaseInstaller {
public:
    void DescribeFields(engine::FieldVisitor& f) override { f("levelModuleSettingsConfig", levelModuleSettingsConfig); }
    void InstallBindings(engine::Container& container) const override;
    // The declarations alone, in catalogue order.
    static void DeclareSignals(engine::SignalBus& bus);

    engine::AssetRef<LevelModuleSettingsConfig> levelModuleSettingsConfig;
};

} // namespace game
