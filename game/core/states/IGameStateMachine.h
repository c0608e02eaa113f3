#pragma once
#include "game/core/states/EGameState.h"
#include "game/core/states/EGameStatesTrigger.h"

namespace game {

// What gameplay code sees of the state machine: it fires triggers and never
// names a target state; the current state's transitions decide.
class IGameStateMachine {
public:
    virtual ~IGameStateMachine() = default;
    virtual void SetTrigger(EGameStatesTrigger trigger) = 0;
    // True when a current state exists and has this type.
    virtual bool StateIs(EGameState state) const = 0;
};

} // namespace game
