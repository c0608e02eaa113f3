#pragma once
// The ship sails in from its arrival anchor; its arrival tween fires Next.
// On the first start the loading cover goes as the ship sets off.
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
