#pragma once
// One state of the game state machine: an authored asset listing its outgoing
// transitions, shared for the whole run. The container fills the dependencies
// before the machine starts (the installer queues every configured state).
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "game/core/states/EGameState.h"
#include "game/core/states/GameStateTransition.h"
#include "game/common/EWindowType.h"

namespace engine {
class Resolver;
class SignalBus;
class World;
} // namespace engine

namespace game {

class GameDataModel;
class IGameStateMachine;
class ILevelController;
class ILevelLoader;
class IUIManager;
class LevelLoadingManager;
class LevelModuleSettingsConfig;

class BaseGameState : public engine::Asset {
public:
    // First match wins, so order matters.
    const std::vector<GameStateTransition>& Transitions() const { return transitions; }

    virtual EGameState StateType() const = 0;
    virtual void OnEnter(EGameState previousState) = 0;
    virtual void OnTick() = 0;
    virtual void OnExit(EGameState nextState) = 0;

    void DescribeFields(engine::FieldVisitor& f) override;
    // Every dependency is optional here: a state that never touches one should
    // not force a binding (tests run states with a bare container). States with
    // more dependencies override and chain.
    virtual void Inject(engine::Resolver& resolver);

    // For graphs built in code.
    void AddTransition(EGameStatesTrigger trigger, BaseGameState* target);

protected:
    // Show a window unless it is already showing; hide it only if it is.
    void ShowWindow(EWindowType type);
    void HideWindow(EWindowType type);
    // The island's controller, or null with an error in the log when no level
    // controller has registered yet (the call it was needed for is skipped).
    ILevelController* LevelController() const;
    std::runtime_error MissingDependency(const char* what) const;

    std::vector<GameStateTransition> transitions;

    ILevelLoader* levelLoader = nullptr;
    LevelModuleSettingsConfig* levelModuleSettingsConfig = nullptr;
    engine::SignalBus* signalBus = nullptr;
    IUIManager* uiManager = nullptr;
    GameDataModel* gameDataModel = nullptr;
    IGameStateMachine* gameStateMachine = nullptr;
    LevelLoadingManager* levelLoadingManager = nullptr;
    engine::World* world = nullptr; // for states that load scenes of their own
};

} // namespace game
