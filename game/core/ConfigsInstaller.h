#pragma once
// Binds each authored configuration asset under its own concrete class, so
// services ask for `LevelsConfig`, `GameConfig`... directly.
//   { "type": "ConfigsInstaller", "configs": [ "levels-config", "game-config", null ] }
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "game/common/BaseInstaller.h"

namespace game {

class ConfigsInstaller : public BaseInstaller {
public:
    void DescribeFields(engine::FieldVisitor& f) override { f("configs", configs); }
    void InstallBindings(engine::Container& container) const override;

    // BaseInjectableConfig assets (any asset is accepted); an empty slot is reported.
    std::vector<engine::AssetRef<engine::Asset>> configs;
};

} // namespace game
