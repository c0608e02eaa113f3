/*
 * Pairs content type names with C++ classes in a single pass over the registry, so authored files
 * can name the state graph, its installer, the states and the loading pieces. It only makes the
 * types known: no state is created, injected or entered here. That happens later, when the
 * installer queues the states listed in the config and the machine enters the start state.
 */
#include "game/core/states/GameStatesRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/loading/LevelLoaderLinker.h"
#include "game/core/loading/LevelModuleSettingsConfig.h"
#include "game/core/loading/LoadingController.h"
#include "game/core/states/BaseFailState.h"
#include "game/core/states/BaseInGameState.h"
#include "game/core/states/BaseMenuGameState.h"
#include "game/core/states/BasePauseGameState.h"
#include "game/core/states/BaseRestartState.h"
#include "game/core/states/BaseReviveState.h"
#include "game/core/states/BaseStartGameState.h"
#include "game/core/states/BaseWinState.h"
#include "game/core/states/CustomInGameState.h"
#include "game/core/states/CustomStartGameState.h"
#include "game/core/states/GameStateMachineConfig.h"
#include "game/core/states/GameStateMachineInstaller.h"
#include "game/core/states/LoadingIslandState.h"
#include "game/core/states/ShipArrivingState.h"
#include "game/core/states/ShipDepartureState.h"

namespace game {

void RegisterGameStateTypes(engine::ComponentRegistry& registry) {
    // The string is what content files carry, so renaming a class must leave its string alone or
    // existing files no longer match.
    registry.RegisterAsset<GameStateMachineConfig>("GameStateMachineConfig");
    registry.RegisterAsset<GameStateMachineInstaller>("GameStateMachineInstaller");
    registry.RegisterAsset<LevelModuleSettingsConfig>("LevelModuleSettingsConfig");
    // Registering a state does not put it into the flow; it must also be listed in the
    // GameStateMachineConfig to receive its dependencies.
    registry.RegisterAsset<LoadingIslandState>("LoadingIslandState");
    registry.RegisterAsset<ShipArrivingState>("ShipArrivingState");
    registry.RegisterAsset<CustomStartGameState>("CustomStartGameState");
    registry.RegisterAsset<CustomInGameState>("CustomInGameState");
    registry.RegisterAsset<ShipDepartureState>("ShipDepartureState");
    registry.RegisterAsset<BaseMenuGameState>("BaseMenuGameState");
    registry.RegisterAsset<BaseStartGameState>("BaseStartGameState");
    registry.RegisterAsset<BaseInGameState>("BaseInGameState");
    registry.RegisterAsset<BaseWinState>("BaseWinState");
    registry.RegisterAsset<BaseFailState>("BaseFailState");
    registry.RegisterAsset<BaseRestartState>("BaseRestartState");
    registry.RegisterAsset<BaseReviveState>("BaseReviveState");
    registry.RegisterAsset<BasePauseGameState>("BasePauseGameState");

    // These two are components, not assets, hence Register instead of RegisterAsset.
    registry.Register<LoadingController>("LoadingController");
    registry.Register<LevelLoaderLinker>("LevelLoaderLinker");
}

} // namespace game
