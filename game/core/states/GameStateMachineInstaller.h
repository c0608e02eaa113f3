#pragma once
// Binds the authored state graph and the machine that runs it.
#include "engine/content/FieldVisitor.h"
#include "game/common/BaseInstaller.h"

namespace game {

class GameStateMachineConfig;

class GameStateMachineInstaller : public BaseInstaller {
public:
    void DescribeFields(engine::FieldVisitor& f) override { f("gameStateMachineConfig", gameStateMachineConfig); }
    void InstallBindings(engine::Container& container) const override;

    engine::AssetRef<GameStateMachineConfig> gameStateMachineConfig;
};

// The bindings themselves, for a config held elsewhere (tests, tools).
void InstallGameStateMachine(engine::Container& container, GameStateMachineConfig* config);

} // namespace game
