#include "game/core/states/GameStateMachine.h"

#include <fmt/format.h>

#include <string>
#include <typeinfo>

#include "engine/content/TypeName.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "game/core/SessionData.h"
#include "game/core/states/BaseGameState.h"
#include "game/core/states/GameStateMachineConfig.h"

namespace game {
namespace {

// The state's class name without namespaces, as the warning names it.
std::string ClassName(const BaseGameState& state) {
    std::string name = engine::TypeName(typeid(state));
    if (auto pos = name.rfind("::"); pos != std::string::npos) name.erase(0, pos + 2);
    return name;
}

} // namespace

GameStateMachine::GameStateMachine(GameStateMachineConfig* config) : stateMachineConfig(config) {}

GameStateMachine::GameStateMachine(engine::Resolver& resolver)
    : stateMachineConfig(resolver.TryResolve<GameStateMachineConfig>()) {}

void GameStateMachine::Initialize() { startPending = true; }

void GameStateMachine::Init() {
    startPending = false; // started explicitly: the deferred start must not enter again
    if (!stateMachineConfig) {
        engine::Log::Error("NO STATE MACHINE CONFIG!");
        return;
    }
    TransitionTo(stateMachineConfig->StartState());
}

void GameStateMachine::Tick() {
    if (startPending) {
        startPending = false;
        // Started by the start-up sequence instead, after the game scene loads.
        if (!SessionData::LoadFromLoading) Init();
    }
    if (currentState) currentState->OnTick();
}

void GameStateMachine::SetTrigger(EGameStatesTrigger trigger) {
    if (!currentState) return;
    for (const GameStateTransition& t : currentState->Transitions()) {
        if (t.trigger != trigger) continue;
        TransitionTo(t.Target()); // later entries with the same trigger are never used
        return;
    }
}

bool GameStateMachine::StateIs(EGameState state) const {
    return currentState && currentState->StateType() == state;
}

void GameStateMachine::TransitionTo(BaseGameState* state) {
    EGameState previous = EGameState::None;
    if (currentState) {
        // By type, not identity: two objects of one type never follow each other.
        if (state && state->StateType() == currentState->StateType()) {
            engine::Log::Warning(fmt::format("Try transition to state {} but it already run", ClassName(*state)), state);
            return;
        }
        currentState->OnExit(state ? state->StateType() : EGameState::None);
        previous = currentState->StateType();
    }
    if (!state) {
        engine::Log::Warning(fmt::format("Transition from {} to null state", ToString(previous)));
        return;
    }
    currentState = state;
    state->OnEnter(previous);
    engine::Log::Info(fmt::format("Transition game state from {} to {}", ToString(previous), ToString(state->StateType())),
                      state);
}

} // namespace game
