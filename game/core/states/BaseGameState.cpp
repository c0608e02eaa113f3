#include "game/core/states/BaseGameState.h"

namespace game {

void BaseGameState::DescribeFields(engine::FieldVisitor& f) { f("transitions", transitions); }

void BaseGameState::AddTransition(EGameStatesTrigger trigger, BaseGameState* target) {
    GameStateTransition t;
    t.trigger = trigger;
    t.state.asset = target;
    if (target) t.state.key = target->Key();
    transitions.push_back(std::move(t));
}

} // namespace game
