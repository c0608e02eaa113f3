#pragma once
// The ship sails in from its arrival anchor; its arrival tween fires Next.
#include "game/core/states/BaseGameState.h"

namespace game {

class ShipArrivingState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::ShipArrivingState; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override;

};

} // namespace game
