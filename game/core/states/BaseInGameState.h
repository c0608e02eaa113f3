#pragma once
#include "game/core/states/BaseGameState.h"

namespace game {

// Generic play state: the game window is up while it runs.
class BaseInGameState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::InGame; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override;
};

} // namespace game
