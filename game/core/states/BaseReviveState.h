#pragma once
#include "game/core/states/BaseGameState.h"

namespace game {

// Revives the level and moves straight on: Next fires from inside OnEnter.
class BaseReviveState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::Revive; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override {}
};

} // namespace game
