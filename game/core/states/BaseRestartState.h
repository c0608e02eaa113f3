#pragma once
#include "game/core/states/BaseGameState.h"

namespace game {

// Restarts the level and moves straight on: Next fires from inside OnEnter.
class BaseRestartState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::Restart; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override {}
};

} // namespace game
