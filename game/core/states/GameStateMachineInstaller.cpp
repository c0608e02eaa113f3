#include "game/core/states/GameStateMachineInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/core/states/BaseGameState.h"
#include "game/core/states/GameStateMachine.h"
#include "game/core/states/GameStateMachineConfig.h"

namespace game {

void GameStateMachineInstaller::InstallBindings(engine::Container& container) const {
    InstallGameStateMachine(container, const_cast<GameStateMachineConfig*>(gameStateMachineConfig.get()));
}

void InstallGameStateMachine(engine::Container& container, GameStateMachineConfig* config) {
    if (config) {
        // States are plain assets outside any scene; only the listed ones get
        // their dependencies, before any initialisable service runs.
        for (BaseGameState* state : config->States()) container.QueueForInject(*state);
        container.Bind<GameStateMachineConfig>().FromInstance(config).AsSingle();
    }
    // Without a config the machine still binds and reports the gap when started.
    container.BindInterfacesAndSelfTo<GameStateMachine, IGameStateMachine>().AsSingle();
}

} // namespace game
