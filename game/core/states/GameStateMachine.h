#pragma once
// The game's top-level flow. One instance for the whole run, bound in the
// container as IGameStateMachine, itself, initialisable and tickable.
//
// Transitions are re-entrant on purpose: a state's OnEnter may fire a trigger,
// the nested transition completes inside it, and the outer one then writes its
// log line last. There is no "transition in progress" flag.
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "game/core/states/IGameStateMachine.h"

namespace engine {
class Resolver;
}

namespace game {

class BaseGameState;
class GameStateMachineConfig;

class GameStateMachine : public IGameStateMachine, public engine::IInitializable, public engine::ITickable {
public:
    // The container path: the config is optional so a missing one is reported
    // by Init rather than by the container.
    explicit GameStateMachine(engine::Resolver& resolver);
    explicit GameStateMachine(GameStateMachineConfig* config);

    // Container hook: starts the machine unless the start-up scene is running,
    // which calls Init itself once the game scene has loaded. The container
    // initialises before the first scene is loaded, so the decision is taken on
    // the first Tick, once that scene's creation hooks have run (the start-up
    // controller sets SessionData::LoadFromLoading in its Awake; the game
    // scene's level controller registers itself).
    void Initialize() override;
    // Enters the configured start state.
    void Init();
    // Container hook, once per frame.
    void Tick() override;

    void SetTrigger(EGameStatesTrigger trigger) override;
    bool StateIs(EGameState state) const override;

    BaseGameState* CurrentState() const { return currentState; }
    // Initialize ran and the first Tick has not decided yet.
    bool IsStartPending() const { return startPending; }

private:
    // The only place where currentState changes.
    void TransitionTo(BaseGameState* state);

    GameStateMachineConfig* stateMachineConfig = nullptr;
    BaseGameState* currentState = nullptr;
    bool startPending = false;
};

} // namespace game
