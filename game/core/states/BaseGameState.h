#pragma once
// One state of the game state machine: an authored asset listing its outgoing
// transitions, shared for the whole run. The container fills the dependencies
// before the machine starts (the installer queues every configured state).
#include <vector>

#include "engine/content/Asset.h"
#include "game/core/states/EGameState.h"
#include "game/core/states/GameStateTransition.h"

namespace engine {
class Resolver;
class SignalBus;
} // namespace engine

namespace game {

class GameDataModel;
class IGameStateMachine;
class ILevelLoader;
class LevelLoadingManager;
class LevelModuleSettingsConfig;
class UIManager;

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
    // not force a binding (tests run states with a bare container).
    void Inject(engine::Resolver& resolver);

    // For graphs built in code.
    void AddTransition(EGameStatesTrigger trigger, BaseGameState* target);

protected:
    std::vector<GameStateTransition> transitions;

    ILevelLoader* levelLoader = nullptr;
    LevelModuleSettingsConfig* levelModuleSettingsConfig = nullptr;
    engine::SignalBus* signalBus = nullptr;
    UIManager* uiManager = nullptr;
    GameDataModel* gameDataModel = nullptr;
    IGameStateMachine* gameStateMachine = nullptr;
    LevelLoadingManager* levelLoadingManager = nullptr;
};

} // namespace game
