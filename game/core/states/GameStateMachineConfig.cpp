#include "game/core/states/GameStateMachineConfig.h"

#include "game/core/states/BaseGameState.h"

namespace game {

namespace {
// Catalogue references are const; states carry run-time dependencies and are
// entered and exited, so the machine works on them as mutable objects.
BaseGameState* Mutable(const engine::AssetRef<BaseGameState>& ref) { return const_cast<BaseGameState*>(ref.get()); }
} // namespace

BaseGameState* GameStateMachineConfig::StartState() const { return Mutable(startState); }

std::vector<BaseGameState*> GameStateMachineConfig::States() const {
    std::vector<BaseGameState*> out;
    out.reserve(states.size());
    for (auto& s : states)
        if (s) out.push_back(Mutable(s));
    return out;
}

void GameStateMachineConfig::DescribeFields(engine::FieldVisitor& f) {
    f("startState", startState);
    f("states", states);
}

void GameStateMachineConfig::SetStartState(BaseGameState* state) {
    startState.asset = state;
    startState.key = state ? state->Key() : std::string();
}

void GameStateMachineConfig::AddState(BaseGameState* state) {
    engine::AssetRef<BaseGameState> ref;
    ref.asset = state;
    if (state) ref.key = state->Key();
    states.push_back(std::move(ref));
}

} // namespace game
